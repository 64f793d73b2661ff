/*
 * Gives the tray its configuration without prompts. EnsureConfig prefers the local copy, fetches
 * only when there is none and the machine is online, then parses into the shared addresses. A copy
 * that cannot be loaded or parsed is deleted, so a later call fetches again, and on failure the
 * addresses keep their values.
 */
#include "updater_app/core/config/TrayConfigLoader.h"

#include "platform/InternetState.h"
#include "updater_app/core/base/MachineStateWriter.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/ConfigLoading.h"

namespace kv::updater {

TrayConfigLoader::TrayConfigLoader(MachineStateWriter& writer, platform::InternetState& internet, const QString& appDir,
                                   const DocumentLimits& limits, ServiceAddresses& addresses)
    : m_writer(writer)
    , m_internet(internet)
    , m_copy(appDir, limits)
    , m_addresses(addresses) {
}

bool TrayConfigLoader::EnsureConfig() {
    if (m_copy.exists()) {
        Result<QDomDocument> document = m_copy.load();
        if (!document) {
            qCWarning(lcUpdater) << "deleting the configuration copy:" << document.error().message;
            m_copy.remove();
            return false;
        }
        m_XML = std::move(*document);
    } else if (!m_internet.isOnline() || !LoadRemoteConfig()) {
        return false;
    }
    if (ParseConfig())
        return true;
    m_copy.remove();
    return false;
}

bool TrayConfigLoader::LoadRemoteConfig() {
    // The wizard asks for Configured; the tray asks for ConfiguredOrDefault.
    return ConfigLoading::fetchCopy(m_writer, MachineStateWriter::ConfigAddress::ConfiguredOrDefault, m_copy, m_XML) ==
           ConfigLoading::Fetched::Loaded;
}

bool TrayConfigLoader::ParseConfig() {
    return ConfigLoading::parse(m_XML, m_addresses);
}

} // namespace kv::updater
