#pragma once

#include "updater_app/core/check/TCheckForUpdate.h"

#include <QDateTime>

#include <optional>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class T_dm;
class TrayConfigLoader;

// The tray's weekly test (timerNextUpdateTimer): due seven days after lastupdate and only
// while online, it asks the update service and moves lastupdate only when the service
// answered without updates. Updates found leave lastupdate alone, so the test stays due and
// the caller raises its alert again every hour until the user follows it. No answer fetches
// the configuration anew for the next hour.
class WeeklyCheck final {
    Q_DISABLE_COPY_MOVE(WeeklyCheck)

public:
    enum class Outcome {
        NotDue,          // less than seven days since lastupdate
        Offline,         // skipped
        NoConfiguration, // no service address and none loadable: skipped
        UpdatesFound,    // the caller raises the update alert
        NoUpdates,       // lastupdate := now
        NoAnswer,        // the configuration was fetched anew
    };

    static constexpr int DaysBetweenTests = 7;

    // `addresses` are the tray's defWSDL, defURL and defHTTP, which `config` fills.
    WeeklyCheck(platform::Platform& platform, T_dm& dm, TrayConfigLoader& config, ServiceAddresses& addresses,
                TCheckForUpdate::ServiceFactory services);

    // Whether the test is due at `now` for the recorded lastupdate.
    static bool isDue(const QDateTime& lastUpdate, const QDateTime& now);

    // NotDue, Offline or NoConfiguration when the test is skipped this time, else none.
    std::optional<Outcome> skipReason();
    // The test itself, once skipReason gave none.
    Outcome test();
    Outcome run() {
        const std::optional<Outcome> skipped = skipReason();
        return skipped ? *skipped : test();
    }

private:
    platform::Platform& m_platform;
    T_dm& m_dm;
    TrayConfigLoader& m_config;
    ServiceAddresses& m_addresses;
    TCheckForUpdate::ServiceFactory m_services;
};

} // namespace kv::updater
