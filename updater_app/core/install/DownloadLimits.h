#pragma once

#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// How slow a module download may get before it is given up: below lowSpeedBytesPerSecond
// for lowSpeedSeconds in a row. A slow real link (a weak mobile connection) stays above it;
// a server that trickles a few bytes now and then to hold the wizard does not. An
// administrator may change each as a 32-bit integer value of the same name under the
// updater's machine-wide key; a value that is missing, of another type or not positive
// leaves the default.
struct DownloadLimits {
    static const QString DownloadLowSpeedLimitName;
    static const QString DownloadLowSpeedTimeName;

    int lowSpeedBytesPerSecond = 1024;
    int lowSpeedSeconds = 60;

    static DownloadLimits load(const platform::Platform& platform);
};

} // namespace kv::updater
