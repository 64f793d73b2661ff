#pragma once

#include "platform/ProcessRunner.h"

namespace kv::platform {

// posix_spawn, then a wait on the child's pidfd in 200 ms slices with the Qt events of
// the calling thread processed between them. A verified program is started through
// /proc/self/fd/N of its sealed copy, which the child inherits for exactly that start;
// a script's interpreter then reads the same sealed copy.
class SpawnProcessRunner final : public ProcessRunner {
public:
    Result<int> runAndWait(const QString& program, const QStringList& arguments) override;
    Result<int> runVerifiedAndWait(const VerifiedProgram& program, const QStringList& arguments) override;
};

} // namespace kv::platform
