#include "updater_app/core/install/DownloadLimits.h"

#include "updater_app/core/base/PositiveSettings.h"

namespace kv::updater {

const QString DownloadLimits::DownloadLowSpeedLimitName = QStringLiteral("DownloadLowSpeedLimit");
const QString DownloadLimits::DownloadLowSpeedTimeName = QStringLiteral("DownloadLowSpeedTime");

DownloadLimits DownloadLimits::load(const platform::Platform& platform) {
    DownloadLimits limits;
    readPositiveSettings(platform, {{DownloadLowSpeedLimitName, limits.lowSpeedBytesPerSecond},
                                    {DownloadLowSpeedTimeName, limits.lowSpeedSeconds}});
    return limits;
}

} // namespace kv::updater
