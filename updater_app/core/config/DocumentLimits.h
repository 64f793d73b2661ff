#pragma once

#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// How large and how deeply built a document from the network or a configured file may be
// (the configuration, the service description, a SOAP answer and the update information in
// it). Each is checked before the document is parsed, so a server that answers badly on purpose
// costs the updater a bounded amount of memory and time: Qt's document tree takes some
// microseconds and a few hundred bytes for every element, so the largest document accepted is
// read in well under a second and under a hundred megabytes. The defaults leave a wide margin: a
// large answer of update information is some tens of kilobytes (about 600 bytes a module),
// nested about a dozen elements deep, and no element carries more than a handful of
// attributes. An administrator may change each as a 32-bit integer value of the same name
// under the updater's machine-wide key; a value that is missing, of another type or not
// positive leaves the default.
struct DocumentLimits {
    static const QString MaxDocumentSizeName;
    static const QString MaxDocumentDepthName;
    static const QString MaxElementAttributesName;

    int maxBytes = 1024 * 1024;
    int maxDepth = 64;
    int maxAttributes = 64;

    static DocumentLimits load(const platform::Platform& platform);
};

} // namespace kv::updater
