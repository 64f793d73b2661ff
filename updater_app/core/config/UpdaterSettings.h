#pragma once

#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The two built-in addresses of the updater, each overridable by an administrator as a
// string value of the same name under the updater's machine-wide key (only root can write
// that hive, so no user can point the updater at another server). A value that is missing,
// empty or of another type leaves the built-in address.
class UpdaterSettings final {
public:
    static const QString DefaultConfigAddressName;
    static const QString DefaultWSDLAddressName;
    static const QString builtInConfigAddress;
    static const QString builtInWSDLAddress;

    // Reads both values from the machine-wide hive.
    static UpdaterSettings load(const platform::Platform& platform);

    UpdaterSettings() = default;
    UpdaterSettings(QString defaultConfigAddress, QString defaultWSDLAddress);

    // The configuration document the tray program fetches when httpcfgfile is empty.
    const QString& DefaultConfigAddress() const { return m_defaultConfigAddress; }
    // The service description used until a configuration document has been parsed.
    const QString& DefaultWSDLAddress() const { return m_defaultWSDLAddress; }

private:
    QString m_defaultConfigAddress = builtInConfigAddress;
    QString m_defaultWSDLAddress = builtInWSDLAddress;
};

} // namespace kv::updater
