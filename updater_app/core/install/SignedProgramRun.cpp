/*
 * Verifies the target's code signature and runs the verified program with no parameters, turning
 * each refusal or start failure into an error.
 */
#include "updater_app/core/install/SignedProgramRun.h"

#include "platform/CodeSignatureCheck.h"
#include "updater_app/core/install/ExecAndWait.h"

namespace kv::updater {

Result<void> runSignedProgram(platform::CodeSignatureCheck& signatures, platform::ProcessRunner& runner,
                              const QString& target) {
    auto verified = signatures.verify(target);
    if (!verified)
        return verified.error();
    // *verified, not target, is what gets run.
    if (!ExecAndWait(runner, *verified, QString(), static_cast<quint16>(ShowCommand::Normal)))
        return Error::failed(QStringLiteral("%1 cannot be started").arg(target));
    return {};
}

} // namespace kv::updater
