#pragma once

#include "platform/Elevation.h"

namespace kv::platform {

// Administrator rights through polkit: pkexec runs the program as root once the authority
// (asking the session's authentication agent where the action wants it) agreed.
class PkexecElevation final : public Elevation {
public:
    // The system's own pkexec; tests give a stand-in.
    explicit PkexecElevation(QString pkexec = QStringLiteral("/usr/bin/pkexec"));

    bool isAdministrator() const override;
    Availability availability() const override;
    Result<int> runElevated(const QString& program, const QStringList& arguments) override;
    std::optional<uint> requestingUser() const override;

    // pkexec's own exit codes, apart from those of the program it ran.
    static constexpr int DismissedExitCode = 126;
    static constexpr int RefusedExitCode = 127;

private:
    QString m_pkexec;
};

} // namespace kv::platform
