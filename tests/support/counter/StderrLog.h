#pragma once

#include "counter_app/core/outputs/ErrorLog.h"

#include <QString>

#include <cstdio>

namespace kv::test {

// The program's log lines on the error output, for benchmarks and demos that have no log
// window.
class StderrLog final : public ErrorLog {
public:
    void LogError(const QString& message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};

} // namespace kv::test
