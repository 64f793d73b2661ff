/*
 * Reads the three document limits from the updater's machine-wide registry key. Each limit keeps
 * its default unless the key opens read-only and the named value reads as a positive integer, so
 * an unreadable key leaves all three defaults.
 */
#include "updater_app/core/DocumentLimits.h"

#include "platform/Registry.h"
#include "updater_app/core/UpdaterKeys.h"

namespace kv::updater {

const QString DocumentLimits::MaxDocumentSizeName = QStringLiteral("MaxDocumentSize");
const QString DocumentLimits::MaxDocumentDepthName = QStringLiteral("MaxDocumentDepth");
const QString DocumentLimits::MaxElementAttributesName = QStringLiteral("MaxElementAttributes");

DocumentLimits DocumentLimits::load(const platform::Platform& platform) {
    DocumentLimits limits;
    platform::Registry registry(platform, platform::Hive::LocalMachine);
    if (!registry.openKeyReadOnly(keys::machineKey))
        return limits;
    const auto read = [&registry](const QString& name, int& target) {
        const auto value = registry.readInteger(name);
        // Zero or a negative value keeps the default; for example, MaxDocumentDepth 0 leaves the
        // depth limit at 64.
        if (value && *value > 0)
            target = *value;
    };
    read(MaxDocumentSizeName, limits.maxBytes);
    read(MaxDocumentDepthName, limits.maxDepth);
    read(MaxElementAttributesName, limits.maxAttributes);
    return limits;
}

} // namespace kv::updater
