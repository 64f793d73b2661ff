#pragma once

#include <QString>

namespace kv {

// The program's error log (T_main.LogError): one line per caught error, appended when
// the log file exists. Never fails towards its caller.
class ErrorLog {
public:
    virtual ~ErrorLog() = default;
    virtual void LogError(const QString& message) = 0;
};

} // namespace kv
