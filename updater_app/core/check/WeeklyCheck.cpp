/*
 * Runs the tray's weekly test. skipReason decides from the clock, the network state and the known
 * addresses whether to skip this time. test asks TCheckForUpdate and, depending on its answer,
 * either records lastupdate or fetches the configuration again.
 */
#include "updater_app/core/check/WeeklyCheck.h"

#include "platform/Clock.h"
#include "platform/InternetState.h"
#include "platform/Platform.h"
#include "updater_app/core/base/DayCount.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/TrayConfigLoader.h"
#include "updater_app/core/machine/T_dm.h"

namespace kv::updater {

WeeklyCheck::WeeklyCheck(platform::Platform& platform, T_dm& dm, TrayConfigLoader& config, ServiceAddresses& addresses,
                         TCheckForUpdate::ServiceFactory services)
    : m_platform(platform)
    , m_dm(dm)
    , m_config(config)
    , m_addresses(addresses)
    , m_services(std::move(services)) {
}

// Compared as day counts, as the value is stored: exactly seven days is due, a second less
// is not, and a lastupdate in the future postpones the test to seven days after it.
bool WeeklyCheck::isDue(const QDateTime& lastUpdate, const QDateTime& now) {
    // For example, a lastupdate on day 100 makes the test due from day 107 on.
    return DayCount::fromDateTime(now) >= DayCount::fromDateTime(lastUpdate) + DaysBetweenTests;
}

std::optional<WeeklyCheck::Outcome> WeeklyCheck::skipReason() {
    // Checked first, so a test that is not due never looks at the network state or the
    // configuration.
    if (!isDue(m_dm.GetLastUpdate(), m_platform.clock().now()))
        return Outcome::NotDue;
    if (!m_platform.internetState().isOnline())
        return Outcome::Offline;
    // CheckConfig runs only while no defWSDL is known; once an address is known, the configuration
    // is not loaded here.
    if (m_addresses.defWSDL.isEmpty() && !m_config.CheckConfig())
        return Outcome::NoConfiguration;
    return std::nullopt;
}

WeeklyCheck::Outcome WeeklyCheck::test() {

    // A missing client id does not stop the test; the queries go out with an empty one.
    const Result<QString> clientId = m_dm.GetClientID();
    TCheckForUpdate checker(m_platform, m_addresses, m_services);
    checker.setWSDL(m_addresses.defWSDL);
    checker.setURL(m_addresses.defURL);
    checker.setClientID(clientId ? *clientId : QString());
    if (checker.GetUpdatesAvailable())
        return Outcome::UpdatesFound;
    // The service gave its version but had no updates, so the week counts as tested; a failed
    // write is only logged and still gives NoUpdates.
    if (!checker.ServerVersion().isEmpty()) {
        if (const Result<void> recorded = m_dm.SetLastUpdate(); !recorded)
            qCWarning(lcUpdater) << "lastupdate not recorded:" << recorded.error().message;
        return Outcome::NoUpdates;
    }
    // The service gave no version: the configuration is fetched and checked again, so the next run
    // may use new addresses.
    m_config.LoadRemoteConfig();
    m_config.CheckConfig();
    return Outcome::NoAnswer;
}

} // namespace kv::updater
