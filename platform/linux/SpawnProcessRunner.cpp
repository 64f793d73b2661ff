/*
 * Starts programs with posix_spawn and waits for them while still processing Qt events.
 * runAndWait() looks a bare name up on the search path; runVerifiedAndWait() executes an already
 * opened descriptor through /proc/self/fd and keeps that descriptor open in the child. Both run
 * the child in the program's folder with default signal handling and return its exit status, or
 * 128 plus the signal number when a signal ended it.
 */
#include "platform/linux/SpawnProcessRunner.h"

#include "platform/AtomicFile.h"
#include "platform/UniqueFd.h"
#include "platform/linux/SpawnArguments.h"
#include "platform/linux/SpawnAttributes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kv::platform {

namespace {

constexpr int waitSliceMs = 200;

void processPendingEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Waits for the child in slices, processing events between them, and reaps it.
int waitKeepingEventsFlowing(pid_t child) {
    // The pidfd turns readable when the child ends; if pidfd_open fails, it stays invalid and the
    // waitpid branch is used.
    UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
    int status = 0;
    for (;;) {
        if (pidfd.valid()) {
            pollfd ready{pidfd.get(), POLLIN, 0};
            const int rc = ::poll(&ready, 1, waitSliceMs);
            // A poll error other than EINTR stops waiting in slices and falls back to the blocking
            // waitpid below.
            if (rc < 0 && errno != EINTR)
                break;
            if (rc > 0)
                break;
        } else {
            // Kernels before 5.3 have no pidfd: look, then wait out the slice.
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) {
                return exitCodeOf(status);
            }
            ::poll(nullptr, 0, waitSliceMs);
        }
        processPendingEvents();
    }
    pidfd.reset();
    // Reaps the child, retrying waitpid when a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return exitCodeOf(status);
}

Error spawnError(int rc, const QString& program) {
    if (rc == ENOEXEC)
        return Error::badFormat(QStringLiteral("%1 is not a program").arg(program));
    return systemError(rc, program);
}

// execPath is what the kernel opens; argv[0] is the program's own name.
Result<int> spawnAndWait(const QByteArray& execPath, const QString& program, const QStringList& arguments,
                         const QString& workingFolder, int inheritedFd) {
    const SpawnArguments argv(program, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // Duplicating a descriptor onto itself clears its close-on-exec flag in the child only.
    if (inheritedFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inheritedFd, inheritedFd);

    const SpawnAttributes attributes;
    pid_t child = 0;
    // The child gets this process's environment.
    const int rc = ::posix_spawn(&child, execPath.constData(), &actions, attributes.get(), argv.argv(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return spawnError(rc, program);
    return waitKeepingEventsFlowing(child);
}

} // namespace

Result<int> SpawnProcessRunner::runAndWait(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        return Error::notFound(QStringLiteral("no program"));
    QString executable = program;
    if (!program.contains(QLatin1Char('/'))) {
        executable = QStandardPaths::findExecutable(program);
        if (executable.isEmpty())
            return Error::notFound(QStringLiteral("%1 is not on the search path").arg(program));
    }
    const QFileInfo file(executable);
    // Runs the absolute path, names the program in argv[0] as it was resolved, and starts it in
    // its own folder.
    return spawnAndWait(QFile::encodeName(file.absoluteFilePath()), executable, arguments, file.absolutePath(), -1);
}

Result<int> SpawnProcessRunner::runVerifiedAndWait(const VerifiedProgram& program, const QStringList& arguments) {
    if (program.descriptor() < 0)
        return Error::notFound(QStringLiteral("%1 has no checked copy").arg(program.path()));
    // The kernel runs the file behind the already opened descriptor, not whatever the path names
    // now; the descriptor is passed on so it stays open in the child.
    const QByteArray execPath = "/proc/self/fd/" + QByteArray::number(program.descriptor());
    return spawnAndWait(execPath, program.path(), arguments, QFileInfo(program.path()).absolutePath(),
                        program.descriptor());
}

} // namespace kv::platform
