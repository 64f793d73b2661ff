#pragma once

#include "counter_app/core/outputs/ErrorLog.h"

#include <QString>

namespace kv {

namespace platform {
class Platform;
} // namespace platform

// The error log beside the executable, carrying its name with the extension ".log": one
// line per caught error, the local date and time in the user's short date and long time
// formats, ": " and the message. The log is kept only where someone created the file; it is
// never created here, and a failure to write it is as silent as a missing file.
class ErrorLogFile final : public ErrorLog {
    Q_DISABLE_COPY_MOVE(ErrorLogFile)

public:
    explicit ErrorLogFile(const platform::Platform& platform);
    ~ErrorLogFile() override = default;

    void LogError(const QString& message) override;
    const QString& fileName() const { return m_fileName; }

private:
    const platform::Platform& m_platform;
    QString m_folder; // the executable's, with a trailing slash
    QString m_fileName;
};

} // namespace kv
