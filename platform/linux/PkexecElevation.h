#pragma once

#include "platform/Elevation.h"

#include <QProcessEnvironment>

#include <functional>

namespace kv::platform {

// Administrator rights through polkit: pkexec runs the program as root once the authority
// (asking the session's authentication agent where the action wants it) agreed.
//
// pkexec hands the program a fresh environment, so on a private system tree (KV_SYSROOT)
// the system's pkexec would bring the run back to the real system: there only the tree's
// own pkexec ($KV_SYSROOT/usr/bin/pkexec) is used, which answers for that tree itself.
class PkexecElevation final : public Elevation {
public:
    // Who this process runs as: its real and its effective user.
    struct ProcessUsers {
        uint real = 0;
        uint effective = 0;
    };
    using ProcessUsersSource = std::function<ProcessUsers()>;
    static ProcessUsers currentProcessUsers();

    // The system tree's pkexec and this process's users; tests give a stand-in and others.
    explicit PkexecElevation(QString pkexec = treePkexec(),
                             ProcessUsersSource users = &PkexecElevation::currentProcessUsers);

    // /usr/bin/pkexec below the system root.
    static QString treePkexec();

    bool isAdministrator() const override;
    Availability availability() const override;
    Result<int> runElevated(const QString& program, const QStringList& arguments) override;
    Result<std::unique_ptr<ElevatedRun>> startElevated(const QString& program, const QStringList& arguments) override;
    std::optional<uint> requestingUser() const override;

private:
    // Why this pkexec may not run programs for this process, if it may not.
    Result<void> usable() const;
    QProcessEnvironment environment() const;

    QString m_pkexec;
    ProcessUsersSource m_users;
};

} // namespace kv::platform
