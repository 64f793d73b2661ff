#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The updater's own entry under its machine-wide key, so that it lists and updates itself
// like any application it maintains, and the removal of the entry an earlier version wrote.
class SelfRegistration final {
public:
    static const QString ownKey;    // the updater's application GUID
    static const QString formerKey; // the entry of an earlier updater
    static const QString moduleGroupKey;
    static const QString description; // "Update für kvProdukte"
    static const QString title;       // "kvliveupdate"
    static const QString version;     // the updater's own installed version id

    // Deletes the former entry with its subkeys; a missing one is no error.
    static Result<void> deleteFormerEntry(platform::Platform& platform);
    // Writes apppath, description, title and version in this order, creating the keys, and
    // creates the empty module-group subkey.
    static Result<void> writeOwnEntry(platform::Platform& platform, const QString& appDir);

    // The exit code of /uninstallable: 1 while the updater's key has fewer than two subkeys
    // (the updater alone is registered), else 0. The key is created when missing.
    enum ExitCode { OnlyTheUpdater = 1, OthersRegistered = 0 };
    static Result<int> uninstallableExitCode(platform::Platform& platform);
};

} // namespace kv::updater
