#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::updater {

// The folders behind the path macros of a module's dest_folder.
struct MacroFolders {
    QString program; // %program%: the application's folder (its apppath)
    QString windows; // %windows%
    QString system;  // %system%
    QString font;    // %font%
};

// Where a module's file goes. dest_folder and filename come from the server, so they are
// outside input: a target must lie inside the folder its macro names, whatever the text.
class InstallPaths final {
public:
    // ExpandPathMacros: the folder a dest_folder names, with one trailing "/". The text
    // starts with one of the four macros (any case), optionally followed by subfolders;
    // "\" counts as "/". Refused with an error: an empty text or an empty macro folder, a
    // text without a leading macro (absolute names, drive letters, UNC paths, relative
    // names), text glued to the macro ("%program%x"), a second macro, "..", and control
    // characters, bidirectional controls and bytes that were no UTF-8 (nametext).
    static Result<QString> ExpandPathMacros(const QString& destFolder, const MacroFolders& folders);

    // filename as one plain path component: not empty, not "." or "..", no "/", "\", ":"
    // and none of the characters nametext refuses.
    static Result<void> checkFileName(const QString& fileName);

    // The module's target: the expanded folder followed by the file name, refused as above
    // and also when a symbolic link lies on the way below the macro's folder or is the
    // target itself, since the file would then land wherever the link points.
    static Result<QString> targetPath(const QString& destFolder, const QString& fileName, const MacroFolders& folders);
};

} // namespace kv::updater
