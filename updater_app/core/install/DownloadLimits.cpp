/*
 * Reads the two download limits from the administrator's settings through loadPositiveSettings,
 * which gets each setting name paired with the field of DownloadLimits that it may fill.
 */
#include "updater_app/core/install/DownloadLimits.h"

#include "updater_app/core/base/PositiveSettings.h"

namespace kv::updater {

// These strings are the setting names that load() looks up, one per limit field.
const QString DownloadLimits::DownloadLowSpeedLimitName = QStringLiteral("DownloadLowSpeedLimit");
const QString DownloadLimits::DownloadLowSpeedTimeName = QStringLiteral("DownloadLowSpeedTime");

DownloadLimits DownloadLimits::load(const platform::Platform& platform) {
    return loadPositiveSettings<DownloadLimits>(platform,
                                                {{DownloadLowSpeedLimitName, &DownloadLimits::lowSpeedBytesPerSecond},
                                                 {DownloadLowSpeedTimeName, &DownloadLimits::lowSpeedSeconds}});
}

} // namespace kv::updater
