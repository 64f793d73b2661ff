#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {

// pkexec's own exit codes, apart from those of the program it ran.
inline constexpr int PkexecDismissedExitCode = 126;
inline constexpr int PkexecRefusedExitCode = 127;

// What pkexec's exit code means, whether it was waited for at once or watched while it ran;
// `said` is what it wrote about the request, if known.
Result<int> pkexecAnswer(int exitCode, const QString& said);

} // namespace kv::platform
