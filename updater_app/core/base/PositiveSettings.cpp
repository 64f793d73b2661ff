/*
 * Overwrites each referenced int with its value under the updater's machine key when that value is
 * positive; if the key cannot be opened, every value keeps its default.
 */
#include "updater_app/core/base/PositiveSettings.h"

#include "platform/registry/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"

namespace kv::updater {

void readPositiveSettings(const platform::Platform& platform, std::span<const PositiveSetting> settings) {
    platform::Registry registry(platform, platform::Hive::LocalMachine);
    if (!registry.openKeyReadOnly(keys::machineKey))
        return;
    for (const PositiveSetting& setting : settings) {
        const auto value = registry.readInteger(setting.name);
        if (value && *value > 0)
            setting.value = *value;
    }
}

} // namespace kv::updater
