#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace kv::updater {

// The script that puts new files in place at the next start of the system, for targets
// that cannot be replaced now. It runs as root, so nothing in it may be read by the shell
// as anything but a path: every path is single-quoted (a "'" inside closed, escaped and
// reopened), every command ends its options with "--", and paths with characters that
// have no business in a file the maker ships (double quotes, line breaks and other
// control characters, "$", "`") are refused outright.
class ReplacementScript final {
public:
    // An error for a path that cannot go into a script line.
    static Result<void> checkPath(const QString& path);
    // The path as one single-quoted shell word.
    static QString quote(const QString& path);

    // The five lines for one replaced file: make the target writable, delete it, copy the
    // replacement over it with the replacement's mode (which the install engine gave it
    // from the target, so a program stays a program), make the replacement writable,
    // delete it.
    static QStringList linesFor(const QString& target, const QString& replacement);
    // The fixed end: the script's own path made writable, no echo, the screen cleared,
    // the closing text, the exit.
    static QStringList tail(const QString& scriptPath, const QString& closingText);

    // Writes "#!/bin/sh", the lines and the tail to scriptPath (new file, root only,
    // executable). Paths are checked before anything is written.
    static Result<void> write(const QString& scriptPath, const QStringList& lines, const QString& closingText);
};

} // namespace kv::updater
