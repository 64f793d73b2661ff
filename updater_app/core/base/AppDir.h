#pragma once

#include "platform/KnownFolders.h"

#include <QString>

namespace kv::updater {

// The folder of an executable's path, with its trailing separator.
inline QString appDirOf(const QString& programDir) {
    return programDir.endsWith(u'/') ? programDir : programDir + u'/';
}

// AppDir: the folder of the running executable, with its trailing separator. Its
// configuration copy, replacement scripts and own registration live there.
inline QString appDir(const platform::KnownFolders& folders) {
    return appDirOf(folders.programDir());
}

} // namespace kv::updater
