/*
 * Asks systemd-logind, over the D-Bus connection handed in, to reboot, power off or end the
 * caller's session. A log-off first looks up this process's session object by its process id and
 * then calls Terminate on that object. The other two actions go straight to the manager object.
 * Every reply passes through answerOf, so any D-Bus error, whether a polkit refusal or another
 * failure, becomes an access-denied Result that carries logind's error name and text.
 */
#include "platform/linux/LogindSystemShutdown.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>
#include <utility>

namespace kv::platform {

namespace {

const QString service = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Any reply that is not an error message counts as success, since these calls return nothing the
// caller needs.
Result<void> answerOf(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ErrorMessage)
        return Error::accessDenied(
            QStringLiteral("logind refused: %1 %2").arg(reply.errorName(), reply.errorMessage()));
    return {};
}

} // namespace

LogindSystemShutdown::LogindSystemShutdown(QDBusConnection bus)
    : m_bus(std::move(bus)) {
}

Result<void> LogindSystemShutdown::end(Action action) {
    if (!m_bus.isConnected())
        return Error::notFound(QStringLiteral("no connection to the system bus"));
    if (action == Action::LogOff) {
        QDBusMessage lookup =
            QDBusMessage::createMethodCall(service, managerPath, managerInterface, QStringLiteral("GetSessionByPID"));
        // GetSessionByPID takes an unsigned 32-bit process id, hence the cast from pid_t.
        lookup << static_cast<uint>(::getpid());
        const QDBusReply<QDBusObjectPath> session = m_bus.call(lookup);
        if (!session.isValid())
            return Error::notFound(
                QStringLiteral("logind knows no session of this process: %1").arg(session.error().message()));
        const QDBusMessage terminate = QDBusMessage::createMethodCall(service, session.value().path(), sessionInterface,
                                                                      QStringLiteral("Terminate"));
        return answerOf(m_bus.call(terminate));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, managerPath, managerInterface,
                                                       action == Action::Reboot ? QStringLiteral("Reboot")
                                                                                : QStringLiteral("PowerOff"));
    call << false; // interactive: no password question from a program that may run unattended
    return answerOf(m_bus.call(call));
}

} // namespace kv::platform
