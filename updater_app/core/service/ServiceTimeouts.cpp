/*
 * Defines the registry value names of the three time-outs and loads them by pairing each name with
 * the field it may override. The header's defaults are the starting values for those fields.
 */
#include "updater_app/core/service/ServiceTimeouts.h"

#include "updater_app/core/base/PositiveSettings.h"

namespace kv::updater {

const QString ServiceTimeouts::ServiceConnectTimeoutName = QStringLiteral("ServiceConnectTimeout");
const QString ServiceTimeouts::ServiceDescriptionTimeoutName = QStringLiteral("ServiceDescriptionTimeout");
const QString ServiceTimeouts::ServiceCallTimeoutName = QStringLiteral("ServiceCallTimeout");

ServiceTimeouts ServiceTimeouts::load(const platform::Platform& platform) {
    // Each pair binds a value name to a member pointer, so a new time-out needs a field, a name
    // and a pair here.
    return loadPositiveSettings<ServiceTimeouts>(platform,
                                                 {{ServiceConnectTimeoutName, &ServiceTimeouts::connectMs},
                                                  {ServiceDescriptionTimeoutName, &ServiceTimeouts::descriptionMs},
                                                  {ServiceCallTimeoutName, &ServiceTimeouts::callMs}});
}

} // namespace kv::updater
