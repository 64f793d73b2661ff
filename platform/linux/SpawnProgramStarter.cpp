#include "platform/linux/SpawnProgramStarter.h"

#include "platform/linux/PkexecRequester.h"
#include "platform/linux/SpawnArguments.h"
#include "platform/linux/SpawnAttributes.h"
#include "platform/linux/UserSpawn.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kv::platform {

namespace {

// "scheme:..." with a scheme of two letters or more, so that no path is taken for one.
bool isAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

Result<pid_t> spawn(const QString& executable, const QStringList& arguments) {
    const SpawnArguments argv(executable, arguments);

    // A session of its own, so that the end of ours (a hang-up of its terminal) does not
    // reach the program started.
    const SpawnAttributes attributes(POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int rc = ::posix_spawn(&child, argv.program(), nullptr, attributes.get(), argv.argv(), environ);
    if (rc != 0)
        return Error::io(
            QStringLiteral("%1 cannot be started: %2").arg(executable, QString::fromLocal8Bit(std::strerror(rc))));
    return child;
}

// Nothing waits for the program; a thread collects its exit so that it does not linger.
Result<void> collected(const Result<pid_t>& started) {
    if (!started)
        return started.error();
    std::thread([child = *started] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

} // namespace

Result<void> SpawnProgramStarter::start(const QString& program, const QString& parameters) {
    if (program.isEmpty())
        return Error::notFound(QStringLiteral("no program"));
    QString executable;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        if (file.isFile() && file.isExecutable())
            executable = file.absoluteFilePath();
    } else {
        executable = QStandardPaths::findExecutable(program);
    }
    if (!executable.isEmpty())
        return collected(spawn(executable, QProcess::splitCommand(parameters)));
    // Not a program: a document or an address opens in the program the desktop has
    // chosen for it, as a double click would.
    if (!QFileInfo::exists(program) && !isAddress(program))
        return Error::notFound(QStringLiteral("%1 does not exist").arg(program));
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return Error::notFound(QStringLiteral("xdg-open is not installed"));
    // Root working for a user opens it as that user: the desktop's handler and whatever it
    // starts (a browser with its plug-ins) must not run as root on the user's display.
    if (const std::optional<unsigned> user = pkexecRequestingUser())
        return collected(UserSpawn::start(*user, opener, {program}));
    return collected(spawn(opener, {program}));
}

} // namespace kv::platform
