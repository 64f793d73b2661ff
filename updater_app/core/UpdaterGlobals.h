#pragma once

#include <QString>

// The updater's globals: set once at start and read by every part of the program.
namespace kv::updater {

// The folder of the running executable, with a trailing separator; set first thing at start,
// before any form exists.
inline QString AppDir;

// Set by /debug-allupdates, cleared at the start of every wizard preparation: the wizard
// then asks the web service for all updates.
inline bool DebugAllUpdates = false;

// The folder of an executable's path, with its trailing separator.
inline QString appDirOf(const QString& programDir) {
    return programDir.endsWith(u'/') ? programDir : programDir + u'/';
}

} // namespace kv::updater
