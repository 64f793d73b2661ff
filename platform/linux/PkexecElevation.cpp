#include "platform/linux/PkexecElevation.h"

#include "platform/SysPaths.h"
#include "platform/linux/PkexecRequester.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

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
} // namespace

PkexecElevation::PkexecElevation(QString pkexec)
    : m_pkexec(std::move(pkexec)) {
}

bool PkexecElevation::isAdministrator() const {
    return ::geteuid() == 0;
}

Elevation::Availability PkexecElevation::availability() const {
    if (!QFileInfo(m_pkexec).isExecutable())
        return Availability::NoPkexec;
    if (!authorityReachable())
        return Availability::NoAuthority;
    return Availability::Available;
}

Result<int> PkexecElevation::runElevated(const QString& program, const QStringList& arguments) {
    if (!QFileInfo(m_pkexec).isExecutable())
        return Error::notFound(QStringLiteral("%1 is not installed").arg(m_pkexec));
    // pkexec hands the program a fresh environment: a run on a private system tree would
    // come back as root on the real system.
    if (!sysRoot().isEmpty())
        return Error::failed(QStringLiteral("pkexec cannot carry the private system root %1").arg(sysRoot()));

    QProcess pkexec;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // pkexec keeps DISPLAY and XAUTHORITY for a graphical action but gives root its own home,
    // where the display's default cookie file of the user is not: name it.
    const QString cookie = homeDir() + QStringLiteral("/.Xauthority");
    if (!environment.contains(QStringLiteral("XAUTHORITY")) && QFileInfo::exists(cookie))
        environment.insert(QStringLiteral("XAUTHORITY"), cookie);
    pkexec.setProcessEnvironment(environment);
    pkexec.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    pkexec.setInputChannelMode(QProcess::ForwardedInputChannel);

    QEventLoop loop;
    QObject::connect(&pkexec, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&pkexec, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    pkexec.start(m_pkexec, QStringList{program} + arguments);
    if (pkexec.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (pkexec.error() == QProcess::FailedToStart)
        return Error::failed(QStringLiteral("%1 could not be started: %2").arg(m_pkexec, pkexec.errorString()));

    // What pkexec says about the request goes to our own error output as well: it is what an
    // administrator looks for first.
    const QByteArray said = pkexec.readAllStandardError();
    if (!said.isEmpty())
        std::fwrite(said.constData(), 1, static_cast<size_t>(said.size()), stderr);
    if (pkexec.exitStatus() != QProcess::NormalExit)
        return Error::failed(QStringLiteral("%1 ended abnormally").arg(program));
    const QString text = QString::fromLocal8Bit(said).trimmed();
    switch (pkexec.exitCode()) {
    case DismissedExitCode:
        return Error::accessDenied(text.isEmpty() ? QStringLiteral("The request was dismissed") : text);
    case RefusedExitCode:
        return Error::accessDenied(text.isEmpty() ? QStringLiteral("Not authorized") : text);
    default:
        return pkexec.exitCode();
    }
}

std::optional<uint> PkexecElevation::requestingUser() const {
    return pkexecRequestingUser();
}

} // namespace kv::platform
