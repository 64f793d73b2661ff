/*
 * Runs a program as root through pkexec. runElevated waits for it, while startElevated leaves it
 * running behind a PkexecRun. Both first pass usable, and both give pkexec the environment from
 * environment(), which adds an XAUTHORITY for root. availability only reports whether pkexec
 * exists and whether a polkit authority can answer. usable also refuses, on a private system root,
 * any pkexec other than that tree's own. User ids come from the callable passed in and are read at
 * each call.
 */
#include "platform/linux/PkexecElevation.h"

#include "platform/SysPaths.h"
#include "platform/linux/PkexecAnswer.h"
#include "platform/linux/PkexecRequester.h"
#include "platform/linux/PkexecRun.h"
#include "platform/linux/SpawnArguments.h"
#include "platform/linux/SpawnAttributes.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <spawn.h>
#include <unistd.h>
#include <vector>

namespace kv::platform {

namespace {
const QString AuthorityService = QStringLiteral("org.freedesktop.PolicyKit1");

// The authority may be running already or be started by the bus on the first call.
bool authorityReachable() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(AuthorityService).value())
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(AuthorityService);
}

bool onPrivateTree() {
    // A non-empty system root means the program works on a private tree rather than on the real
    // system.
    return !sysRoot().isEmpty();
}
} // namespace

PkexecElevation::ProcessUsers PkexecElevation::currentProcessUsers() {
    return {::getuid(), ::geteuid()};
}

PkexecElevation::PkexecElevation(QString pkexec, ProcessUsersSource users)
    : m_pkexec(std::move(pkexec))
    , m_users(std::move(users)) {
}

QString PkexecElevation::treePkexec() {
    return sysPath(QStringLiteral("/usr/bin/pkexec"));
}

bool PkexecElevation::isAdministrator() const {
    // Only the effective id counts: a process with real id 1000 and effective id 0 is an
    // administrator.
    return m_users().effective == 0;
}

// A private tree's pkexec is that tree's authority; the polkit of the system bus belongs to
// the real system.
Elevation::Availability PkexecElevation::availability() const {
    if (!QFileInfo(m_pkexec).isExecutable())
        return Availability::NoPkexec;
    if (!onPrivateTree() && !authorityReachable())
        return Availability::NoAuthority;
    return Availability::Available;
}

Result<void> PkexecElevation::usable() const {
    if (!QFileInfo(m_pkexec).isExecutable())
        return Error::notFound(QStringLiteral("%1 is not installed").arg(m_pkexec));
    // On a private root only the tree's own pkexec is accepted; both paths are compared in
    // absolute form.
    if (onPrivateTree() && QFileInfo(m_pkexec).absoluteFilePath() != QFileInfo(treePkexec()).absoluteFilePath())
        return Error::failed(QStringLiteral("pkexec cannot carry the private system root %1").arg(sysRoot()));
    return {};
}

QProcessEnvironment PkexecElevation::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // pkexec keeps DISPLAY and XAUTHORITY for a graphical action but gives root its own home,
    // where the display's default cookie file of the user is not: name it.
    const QString cookie = homeDir() + QStringLiteral("/.Xauthority");
    // A value the user already set wins, and the cookie is named only if the file exists.
    if (!environment.contains(QStringLiteral("XAUTHORITY")) && QFileInfo::exists(cookie))
        environment.insert(QStringLiteral("XAUTHORITY"), cookie);
    return environment;
}

Result<int> PkexecElevation::runElevated(const QString& program, const QStringList& arguments) {
    if (Result<void> ok = usable(); !ok)
        return ok.error();

    QProcess pkexec;
    pkexec.setProcessEnvironment(environment());
    pkexec.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    pkexec.setInputChannelMode(QProcess::ForwardedInputChannel);

    QEventLoop loop;
    QObject::connect(&pkexec, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only FailedToStart ends the loop here; after a crash QProcess still emits finished, which
    // quits it.
    QObject::connect(&pkexec, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    pkexec.start(m_pkexec, QStringList{program} + arguments);
    // When start fails at once the process is already NotRunning and no finished signal will
    // follow, so entering the loop would never return.
    if (pkexec.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (pkexec.error() == QProcess::FailedToStart)
        return Error::failed(QStringLiteral("%1 could not be started: %2").arg(m_pkexec, pkexec.errorString()));

    // What pkexec says about the request goes to our own error output as well: it is what an
    // administrator looks for first.
    const QByteArray said = pkexec.readAllStandardError();
    if (!said.isEmpty())
        std::fwrite(said.constData(), 1, static_cast<size_t>(said.size()), stderr);
    // A killed pkexec leaves no exit code worth mapping.
    if (pkexec.exitStatus() != QProcess::NormalExit)
        return Error::failed(QStringLiteral("%1 ended abnormally").arg(program));
    // Exit code 126 or 127 becomes access denied with this text; any other code is the program's
    // result.
    return pkexecAnswer(pkexec.exitCode(), QString::fromLocal8Bit(said).trimmed());
}

Result<std::unique_ptr<ElevatedRun>> PkexecElevation::startElevated(const QString& program,
                                                                    const QStringList& arguments) {
    if (Result<void> ok = usable(); !ok)
        return ok.error();
    const SpawnArguments argv(m_pkexec, QStringList{program} + arguments);
    const QStringList variables = environment().toStringList();
    // storage owns the bytes that envp points into and must live until posix_spawn returns; envp
    // ends with the null pointer posix_spawn expects.
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<std::size_t>(variables.size()));
    for (const QString& variable : variables)
        storage.push_back(variable.toLocal8Bit());
    std::vector<char*> envp;
    envp.reserve(storage.size() + 1);
    for (QByteArray& variable : storage)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const SpawnAttributes attributes;
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, hence qt_error_string(rc).
    // The child is not waited for here; PkexecRun receives its pid.
    const int rc = ::posix_spawn(&child, argv.program(), nullptr, attributes.get(), argv.argv(), envp.data());
    if (rc != 0)
        return Error::failed(QStringLiteral("%1 could not be started: %2").arg(m_pkexec, qt_error_string(rc)));
    return std::unique_ptr<ElevatedRun>(std::make_unique<PkexecRun>(child));
}

std::optional<uint> PkexecElevation::requestingUser() const {
    const ProcessUsers users = m_users();
    return pkexecRequestingUser(users.real, users.effective);
}

} // namespace kv::platform
