#include "updater_app/core/install/DownloadLimits.h"

#include "platform/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"

namespace kv::updater {

const QString DownloadLimits::DownloadLowSpeedLimitName = QStringLiteral("DownloadLowSpeedLimit");
const QString DownloadLimits::DownloadLowSpeedTimeName = QStringLiteral("DownloadLowSpeedTime");

DownloadLimits DownloadLimits::load(const platform::Platform& platform) {
    DownloadLimits limits;
    platform::Registry registry(platform, platform::Hive::LocalMachine);
    if (!registry.openKeyReadOnly(keys::machineKey))
        return limits;
    const auto read = [&registry](const QString& name, int& target) {
        const auto value = registry.readInteger(name);
        if (value && *value > 0)
            target = *value;
    };
    read(DownloadLowSpeedLimitName, limits.lowSpeedBytesPerSecond);
    read(DownloadLowSpeedTimeName, limits.lowSpeedSeconds);
    return limits;
}

} // namespace kv::updater
