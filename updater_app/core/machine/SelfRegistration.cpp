/*
 * Keeps the updater's own entry under the machine-wide key, removes an earlier entry, and answers
 * /uninstallable by counting the entries there. Each function makes its own Registry on the
 * local-machine hive. writeOwnEntry opens the entry's key, writes its four values and then opens
 * the module-group key while the entry is current, which the header describes as creating the
 * module-group subkey.
 */
#include "updater_app/core/machine/SelfRegistration.h"

#include "platform/Platform.h"
#include "platform/registry/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"

namespace kv::updater {

using platform::Hive;
using platform::Registry;

const QString SelfRegistration::ownKey = QStringLiteral("{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}");
const QString SelfRegistration::formerKey = QStringLiteral("{5B21D0C8-3E77-4A19-9C42-7F1E0B6D2A93}");
const QString SelfRegistration::moduleGroupKey = QStringLiteral("{3C7D5E91-A46F-4B28-9D03-B81F26E4C0A5}");
const QString SelfRegistration::description = QStringLiteral("Update für kvProdukte");
const QString SelfRegistration::title = QStringLiteral("kvliveupdate");
const QString SelfRegistration::version = QStringLiteral("{E4A82C19-7B6D-4F30-8E15-62C0D9A3B47E}");

Result<void> SelfRegistration::deleteFormerEntry(platform::Platform& platform) {
    Registry machine(platform, Hive::LocalMachine);
    Result<void> deleted = machine.deleteKey(keys::machineKey + formerKey);
    // NotFound becomes success, so running this on a machine that never had the former entry
    // succeeds; any other failure is returned as it is.
    if (!deleted && deleted.error().code == Error::Code::NotFound)
        return {};
    return deleted;
}

Result<void> SelfRegistration::writeOwnEntry(platform::Platform& platform, const QString& appDir) {
    Registry machine(platform, Hive::LocalMachine);
    if (Result<void> opened = machine.openKey(keys::machineKey + ownKey, true); !opened)
        return opened;
    // The pairs hold references to the key-name constants and the strings; the loop stops at the
    // first failed write, and values written before it stay written.
    const std::pair<const QString&, const QString&> values[] = {
        {keys::apppath, appDir}, {keys::description, description}, {keys::title, title}, {keys::version, version}};
    for (const auto& [name, data] : values) {
        if (Result<void> written = machine.writeString(name, data); !written)
            return written;
    }
    // The result of this last open is the function's result.
    return machine.openKey(moduleGroupKey, true);
}

Result<int> SelfRegistration::uninstallableExitCode(platform::Platform& platform) {
    Registry machine(platform, Hive::LocalMachine);
    // Opened with creation, so a machine without the key gets zero subkeys and OnlyTheUpdater, not
    // an error.
    if (Result<void> opened = machine.openKey(keys::machineKey, true); !opened)
        return opened.error();
    const Result<QStringList> names = machine.subkeyNames();
    if (!names)
        return names.error();
    // Only the count is checked, not which subkeys exist: no subkey or one subkey gives 1; two or
    // more give 0.
    return names->size() < 2 ? OnlyTheUpdater : OthersRegistered;
}

} // namespace kv::updater
