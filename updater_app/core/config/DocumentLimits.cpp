/*
 * Reads the three document limits from the machine-wide settings.
 */
#include "updater_app/core/config/DocumentLimits.h"

#include "updater_app/core/base/PositiveSettings.h"

namespace kv::updater {

const QString DocumentLimits::MaxDocumentSizeName = QStringLiteral("MaxDocumentSize");
const QString DocumentLimits::MaxDocumentDepthName = QStringLiteral("MaxDocumentDepth");
const QString DocumentLimits::MaxElementAttributesName = QStringLiteral("MaxElementAttributes");

DocumentLimits DocumentLimits::load(const platform::Platform& platform) {
    // Each entry pairs a value name with the field it may replace; any field the loader does not
    // set keeps the struct's default.
    return loadPositiveSettings<DocumentLimits>(platform, {{MaxDocumentSizeName, &DocumentLimits::maxBytes},
                                                           {MaxDocumentDepthName, &DocumentLimits::maxDepth},
                                                           {MaxElementAttributesName, &DocumentLimits::maxAttributes}});
}

} // namespace kv::updater
