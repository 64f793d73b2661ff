#pragma once

#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// How long the web-service client waits, in milliseconds: for a connection, for the whole
// service description, for the whole answer to each call. No request waits forever. An
// administrator may change each as a 32-bit integer value of the same name under the
// updater's machine-wide key; a value that is missing, of another type or not positive
// leaves the default.
struct ServiceTimeouts {
    static const QString ServiceConnectTimeoutName;
    static const QString ServiceDescriptionTimeoutName;
    static const QString ServiceCallTimeoutName;

    int connectMs = 15000;
    int descriptionMs = 30000;
    int callMs = 60000;

    static ServiceTimeouts load(const platform::Platform& platform);
};

} // namespace kv::updater
