#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {

// Starts a program, or opens a document or address with the desktop's handler, the way
// a click on a command does: no shell is involved and nothing waits for the program.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `parameters` is one command-line text; double quotes group words with blanks.
    virtual Result<void> start(const QString& program, const QString& parameters) = 0;
};

} // namespace kv::platform
