#pragma once

#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// How large and how deeply built a document from the network or a configured file may be
// (the configuration, the service description, a SOAP answer and the update information in
// it). Each is checked before the document is parsed, so a server that answers badly on purpose
// costs the updater a bounded amount of memory and time. The defaults are some hundred times
// what the update service's documents need: a full answer of update information is some tens of
// kilobytes, nested about a dozen elements deep, and no element carries more than a handful of
// attributes. An administrator may change each as a 32-bit integer value of the same name
// under the updater's machine-wide key; a value that is missing, of another type or not
// positive leaves the default.
struct DocumentLimits {
    static const QString MaxDocumentSizeName;
    static const QString MaxDocumentDepthName;
    static const QString MaxElementAttributesName;

    int maxBytes = 4 * 1024 * 1024;
    int maxDepth = 64;
    int maxAttributes = 64;

    static DocumentLimits load(const platform::Platform& platform);
};

} // namespace kv::updater
