#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {
class CodeSignatureCheck;
class ProcessRunner;
} // namespace kv::platform

namespace kv::updater {

// Update mode 5's last step: the program now at the target runs, with no parameters in
// the normal window state, only when its code signature verifies, and then exactly the
// bytes that were verified. An error says why it did not run (not signed, not trusted,
// cannot be started); the install walk goes on either way.
Result<void> runSignedProgram(platform::CodeSignatureCheck& signatures, platform::ProcessRunner& runner,
                              const QString& target);

} // namespace kv::updater
