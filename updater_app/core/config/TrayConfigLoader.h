#pragma once

#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/config/LocalConfigCopy.h"
#include "updater_app/core/config/ServiceAddresses.h"

#include <QDomDocument>
#include <QString>

namespace kv::platform {
class InternetState;
}

namespace kv::updater {

class MachineStateWriter;

// The tray form's configuration loader (T_start.CheckConfig, EnsureConfig, LoadRemoteConfig,
// ParseConfig): the wizard's steps on a document of its own, without any message or
// prompt, fetching the built-in DefaultConfigAddress when httpcfgfile is empty.
class TrayConfigLoader final {
    Q_DISABLE_COPY_MOVE(TrayConfigLoader)

public:
    TrayConfigLoader(MachineStateWriter& writer, platform::InternetState& internet, const QString& appDir,
                     const DocumentLimits& limits, ServiceAddresses& addresses);

    bool CheckConfig() { return EnsureConfig(); }
    bool EnsureConfig();
    bool LoadRemoteConfig();
    bool ParseConfig();

    const QDomDocument& document() const { return m_XML; }

private:
    MachineStateWriter& m_writer;
    platform::InternetState& m_internet;
    LocalConfigCopy m_copy;
    ServiceAddresses& m_addresses;
    QDomDocument m_XML;
};

} // namespace kv::updater
