/*
 * Settles the two addresses, each built in unless a machine-wide registry string replaces it. load
 * opens the LocalMachine hive once and calls overridden for each name in turn.
 */
#include "updater_app/core/config/UpdaterSettings.h"

#include "platform/registry/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/base/UpdaterLog.h"

namespace kv::updater {

const QString UpdaterSettings::DefaultConfigAddressName = QStringLiteral("DefaultConfigAddress");
const QString UpdaterSettings::DefaultWSDLAddressName = QStringLiteral("DefaultWSDLAddress");
const QString UpdaterSettings::builtInConfigAddress =
    QStringLiteral("https://update.solwen.example/kvupdate/kvupdate.xml");
const QString UpdaterSettings::builtInWSDLAddress =
    QStringLiteral("https://update.solwen.example/kvupdate/wsdl/Ikvupdater");

UpdaterSettings::UpdaterSettings(QString defaultConfigAddress, QString defaultWSDLAddress)
    : m_defaultConfigAddress(std::move(defaultConfigAddress))
    , m_defaultWSDLAddress(std::move(defaultWSDLAddress)) {
}

namespace {

QString overridden(platform::Registry& machine, const QString& name, const QString& builtIn) {
    // Without the updater's key there is nothing to override, so the built-in address is returned
    // without any log entry.
    if (!machine.openKeyReadOnly(keys::machineKey))
        return builtIn;
    const Result<QString> value = machine.readString(name);
    if (!value) {
        // A missing value is the normal case and stays silent; any other read error is logged
        // before the built-in address is used.
        if (value.error().code != Error::Code::NotFound)
            qCWarning(lcUpdater) << "ignoring" << name << ":" << value.error().message;
        return builtIn;
    }
    // The value is trimmed before use, so surrounding blanks are dropped, and a value of blanks
    // alone counts as empty.
    return value->trimmed().isEmpty() ? builtIn : value->trimmed();
}

} // namespace

UpdaterSettings UpdaterSettings::load(const platform::Platform& platform) {
    platform::Registry machine(platform, platform::Hive::LocalMachine);
    return {overridden(machine, DefaultConfigAddressName, builtInConfigAddress),
            overridden(machine, DefaultWSDLAddressName, builtInWSDLAddress)};
}

} // namespace kv::updater
