#pragma once

#include "platform/Result.h"
#include "platform/VerifiedProgram.h"

#include <QString>

namespace kv::platform {

// Checks the code signature of a downloaded program against the machine's trusted signers
// before anything runs it. Only the VerifiedProgram it hands back may be started: it holds
// the checked bytes themselves, not the path, so the file cannot be swapped in between.
class CodeSignatureCheck {
public:
    virtual ~CodeSignatureCheck() = default;
    // An error (AccessDenied for a signature that does not verify, BadFormat for a file
    // without one, NotFound for a missing file) means the program must not run.
    virtual Result<VerifiedProgram> verify(const QString& path) = 0;
};

} // namespace kv::platform
