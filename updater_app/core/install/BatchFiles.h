#pragma once

#include <QString>
#include <QStringList>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The replacement scripts that earlier installs left in the updater's folder: the batch files
// of the original platform (*.bat) and the install engine's shell scripts (updatebatch_*.sh).
class BatchFiles final {
public:
    // The scripts that a pending machine-wide RunOnce value "kvupdate_..." still names.
    static QStringList pending(platform::Platform& platform);

    // T_main.DeleteBatchFiles: deletes every such script in appDir, by its full path, except
    // those still pending: deleting one of those would cancel file replacements that the
    // registry already records as installed. Failures are ignored. Returns what it deleted.
    static QStringList DeleteBatchFiles(platform::Platform& platform, const QString& appDir);
};

} // namespace kv::updater
