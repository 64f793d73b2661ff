#pragma once

#include <QtGlobal>

namespace kv::updater {

// What a module action does with its target file. Only the low eight bits of the number in
// the document count, so every value from 0 to 255 can occur; the ones without a name only
// create the target's folder.
enum class UpdateMode : quint8 {
    Nothing = 0,
    Install = 1,
    BackupAndInstall = 2,
    InstallWhenMissing = 3,
    Delete = 4,
    InstallAndRun = 5,
};

} // namespace kv::updater
