#pragma once

#include "platform/ElevatedRun.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv::platform {

// Administrator rights. The updater's wizard installs into program folders and writes the
// machine hive, so it needs root; the tray program runs as the user and hands its few
// machine-wide writes to a narrow helper. Both ask polkit through pkexec, each for an action
// the program ships, so that the desktop's authentication agent asks the user in his language.
class Elevation {
public:
    // Why a program cannot be run with administrator rights, if it cannot.
    enum class Availability {
        Available,
        NoPkexec,    // the tool that asks for the rights is not installed
        NoAuthority, // no polkit authority answers on the system bus
    };

    virtual ~Elevation() = default;

    // True when this process already has the rights (it runs as root).
    virtual bool isAdministrator() const = 0;
    virtual Availability availability() const = 0;

    // Runs the program with the arguments as root, after polkit agreed, and waits for it while
    // this process keeps handling its events. The result is the program's exit code.
    // Errors: NotFound without pkexec, AccessDenied when the request was refused or dismissed,
    // Failed when no authority answered or the program could not run.
    virtual Result<int> runElevated(const QString& program, const QStringList& arguments) = 0;

    // Starts the program with the arguments as root, like runElevated, and returns at once;
    // the run tells its end. The program shares this process's terminal and error output,
    // so it never depends on a pipe that ends with this process. Errors: NotFound without
    // pkexec, Failed when it could not be started.
    virtual Result<std::unique_ptr<ElevatedRun>> startElevated(const QString& program,
                                                               const QStringList& arguments) = 0;

    // In a process that pkexec started: the user who asked for it. Empty otherwise, also in a
    // process that an administrator started as root himself.
    virtual std::optional<uint> requestingUser() const = 0;
};

} // namespace kv::platform
