#pragma once

#include "platform/Elevation.h"

#include <functional>

namespace kv::platform {

// Administrator rights through polkit: pkexec runs the program as root once the authority
// (asking the session's authentication agent where the action wants it) agreed.
class PkexecElevation final : public Elevation {
public:
    // Who this process runs as: its real and its effective user.
    struct ProcessUsers {
        uint real = 0;
        uint effective = 0;
    };
    using ProcessUsersSource = std::function<ProcessUsers()>;
    static ProcessUsers currentProcessUsers();

    // The system's own pkexec and this process's users; tests give a stand-in and others.
    explicit PkexecElevation(QString pkexec = QStringLiteral("/usr/bin/pkexec"),
                             ProcessUsersSource users = &PkexecElevation::currentProcessUsers);

    bool isAdministrator() const override;
    Availability availability() const override;
    Result<int> runElevated(const QString& program, const QStringList& arguments) override;
    std::optional<uint> requestingUser() const override;

    // pkexec's own exit codes, apart from those of the program it ran.
    static constexpr int DismissedExitCode = 126;
    static constexpr int RefusedExitCode = 127;

private:
    QString m_pkexec;
    ProcessUsersSource m_users;
};

} // namespace kv::platform
