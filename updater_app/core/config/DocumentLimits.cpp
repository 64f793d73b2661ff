#include "updater_app/core/config/DocumentLimits.h"

#include "updater_app/core/base/PositiveSettings.h"

namespace kv::updater {

const QString DocumentLimits::MaxDocumentSizeName = QStringLiteral("MaxDocumentSize");
const QString DocumentLimits::MaxDocumentDepthName = QStringLiteral("MaxDocumentDepth");
const QString DocumentLimits::MaxElementAttributesName = QStringLiteral("MaxElementAttributes");

DocumentLimits DocumentLimits::load(const platform::Platform& platform) {
    DocumentLimits limits;
    readPositiveSettings(platform, {{MaxDocumentSizeName, limits.maxBytes},
                                    {MaxDocumentDepthName, limits.maxDepth},
                                    {MaxElementAttributesName, limits.maxAttributes}});
    return limits;
}

} // namespace kv::updater
