#include "updater_app/core/service/ServiceTimeouts.h"

#include "updater_app/core/base/PositiveSettings.h"

namespace kv::updater {

const QString ServiceTimeouts::ServiceConnectTimeoutName = QStringLiteral("ServiceConnectTimeout");
const QString ServiceTimeouts::ServiceDescriptionTimeoutName = QStringLiteral("ServiceDescriptionTimeout");
const QString ServiceTimeouts::ServiceCallTimeoutName = QStringLiteral("ServiceCallTimeout");

ServiceTimeouts ServiceTimeouts::load(const platform::Platform& platform) {
    ServiceTimeouts timeouts;
    readPositiveSettings(platform, {{ServiceConnectTimeoutName, timeouts.connectMs},
                                    {ServiceDescriptionTimeoutName, timeouts.descriptionMs},
                                    {ServiceCallTimeoutName, timeouts.callMs}});
    return timeouts;
}

} // namespace kv::updater
