#pragma once

#include "components/osversion/WindowsVersionClass.h"
#include "counter_app/core/connections/KeyedList.h"
#include "platform/Result.h"

#include <cstdint>

namespace kv {

namespace platform {
class AdapterInstance;
class Platform;
} // namespace platform

// The network adapter reader: lists the machine's adapters and their IP configuration as
// text, one line "Name=value" per property, keyed by the adapter's index. The connection
// list finds the LAN connections in it.
//
// Failures inside one adapter or configuration are not reported: they end that entry's
// lines (some properties have a guard of their own and only lose their line), and the
// entry stays with what it has. Only a failure to ask the inventory at all is an error.
class NetcardWmi final {
    Q_DISABLE_COPY_MOVE(NetcardWmi)

public:
    // windowsVersionClass, the running system's, decides where an adapter's connection name
    // comes from (see GetAdapterConfigurations).
    NetcardWmi(const platform::Platform& platform, WindowsVersionClass windowsVersionClass);

    // One entry per adapter whose index can be read, with its adapter lines.
    Result<KeyedList> GetNetworkAdapters() const;
    // One entry per configuration that has an adapter of the same index: the adapter's
    // lines, then the configuration's, then on Windows 2000, XP and Vista the connection
    // name and adapter type again.
    Result<KeyedList> GetAdapterConfigurations() const;

private:
    void fillConfiguration(QStringList& lines, const platform::AdapterInstance& configuration) const;
    QString registryConnectionName(const QString& settingId) const;

    const platform::Platform& m_platform;
    WindowsVersionClass m_windowsVersionClass;
};

} // namespace kv
