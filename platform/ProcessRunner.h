#pragma once

#include "platform/Result.h"
#include "platform/VerifiedProgram.h"

#include <QStringList>

namespace kv::platform {

// Starts a program and waits until it ends, while the caller's events keep flowing: the
// wait goes in slices of 200 ms with the pending events processed between them, so the
// window repaints and its buttons work. The program's own folder is its working folder;
// no shell is involved, the arguments reach it word for word.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The program's exit code (128 + the signal's number when a signal ended it), or an
    // error when it cannot be started: NotFound, AccessDenied, BadFormat (not executable).
    virtual Result<int> runAndWait(const QString& program, const QStringList& arguments) = 0;
    // The same for a program whose signature was checked: what runs is the checked copy.
    virtual Result<int> runVerifiedAndWait(const VerifiedProgram& program, const QStringList& arguments) = 0;
};

} // namespace kv::platform
