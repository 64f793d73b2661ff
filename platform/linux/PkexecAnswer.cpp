/*
 * Maps pkexec's dismissed and refused exit codes to access-denied errors, using pkexec's own words
 * when it wrote any; every other code, zero included, passes through as the program's own.
 */
#include "platform/linux/PkexecAnswer.h"

namespace kv::platform {

Result<int> pkexecAnswer(int exitCode, const QString& said) {
    switch (exitCode) {
    case PkexecDismissedExitCode:
        return Error::accessDenied(said.isEmpty() ? QStringLiteral("The request was dismissed") : said);
    case PkexecRefusedExitCode:
        return Error::accessDenied(said.isEmpty() ? QStringLiteral("Not authorized") : said);
    default:
        return exitCode;
    }
}

} // namespace kv::platform
