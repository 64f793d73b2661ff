/*
 * Reads three service timeouts in milliseconds from the updater's machine-wide registry key, each
 * replacing its default only when present and positive. If the key cannot be opened, every default
 * stays.
 */
#include "updater_app/core/ServiceTimeouts.h"

#include "platform/Registry.h"
#include "updater_app/core/UpdaterKeys.h"

namespace kv::updater {

const QString ServiceTimeouts::ServiceConnectTimeoutName = QStringLiteral("ServiceConnectTimeout");
const QString ServiceTimeouts::ServiceDescriptionTimeoutName = QStringLiteral("ServiceDescriptionTimeout");
const QString ServiceTimeouts::ServiceCallTimeoutName = QStringLiteral("ServiceCallTimeout");

ServiceTimeouts ServiceTimeouts::load(const platform::Platform& platform) {
    ServiceTimeouts timeouts;
    platform::Registry registry(platform, platform::Hive::LocalMachine);
    if (!registry.openKeyReadOnly(keys::machineKey))
        return timeouts;
    // A value that is missing, unreadable, zero or negative leaves the target untouched; a stored
    // 0, for example, keeps the default.
    const auto read = [&registry](const QString& name, int& target) {
        const auto value = registry.readInteger(name);
        if (value && *value > 0)
            target = *value;
    };
    read(ServiceConnectTimeoutName, timeouts.connectMs);
    read(ServiceDescriptionTimeoutName, timeouts.descriptionMs);
    read(ServiceCallTimeoutName, timeouts.callMs);
    return timeouts;
}

} // namespace kv::updater
