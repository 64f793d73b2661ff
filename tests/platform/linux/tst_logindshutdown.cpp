#include "platform/linux/LogindSystemShutdown.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTest>
#include <QThread>

using kv::Error;
using kv::platform::LogindSystemShutdown;
using Action = kv::platform::SystemShutdown::Action;

namespace {

const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_32");

// Stands in for systemd-logind on a private bus: records each call and refuses when told.
class LogindManager final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QStringList calls;
    bool refusing = false;

public Q_SLOTS:
    // The bool formats as 0 or 1, so a non-interactive request is recorded as Reboot 0.
    void Reboot(bool interactive) { answer(QStringLiteral("Reboot %1").arg(interactive)); }
    void PowerOff(bool interactive) { answer(QStringLiteral("PowerOff %1").arg(interactive)); }
    // Records 1 when the PID asked about is this test process's own and 0 otherwise, so the
    // expected list checks which process was asked about without depending on the PID's value.
    QDBusObjectPath GetSessionByPID(uint pid) {
        calls.append(
            QStringLiteral("GetSessionByPID %1").arg(pid == static_cast<uint>(QCoreApplication::applicationPid())));
        return QDBusObjectPath(sessionPath);
    }

private:
    // The call is recorded before any refusal; sendErrorReply turns the reply into a D-Bus error
    // instead of the normal answer.
    void answer(const QString& call) {
        calls.append(call);
        if (refusing)
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("not allowed"));
    }
};

class LogindSession final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")

public:
    QStringList* calls = nullptr;

public Q_SLOTS:
    void Terminate() { calls->append(QStringLiteral("Terminate")); }
};

} // namespace

// The requests that reach logind over a real D-Bus connection (a private bus daemon).
class TestLogindShutdown final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void requests_data();
    void requests();
    void refused();
    void logindMissing();

private:
    QProcess m_daemon;
    QString m_address;
    QThread m_thread;
    LogindManager* m_manager = nullptr;
    LogindSession* m_session = nullptr;
};

void TestLogindShutdown::initTestCase() {
    // --print-address=1 makes the daemon write its bus address to standard output, read below as
    // the first line.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted())
        QSKIP("dbus-daemon is not installed");
    QVERIFY(m_daemon.waitForReadyRead(10000));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());

    // A named connection lets logindMissing drop exactly this one, and with it the service name.
    QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("logind"));
    QVERIFY(service.isConnected());
    m_manager = new LogindManager;
    m_session = new LogindSession;
    m_session->calls = &m_manager->calls;
    // The backend's calls block the thread that makes them: the stand-in answers from
    // a thread of its own.
    m_manager->moveToThread(&m_thread);
    m_session->moveToThread(&m_thread);
    m_thread.start();
    QVERIFY(
        service.registerObject(QStringLiteral("/org/freedesktop/login1"), m_manager, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerObject(sessionPath, m_session, QDBusConnection::ExportAllSlots));
    // The name is claimed last, so it becomes visible on the bus only once both objects are
    // exported.
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.login1")));
}

void TestLogindShutdown::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    m_thread.quit();
    m_thread.wait();
    delete m_manager;
    delete m_session;
    m_daemon.kill();
    m_daemon.waitForFinished();
}

// Runs before every test function and every data row, so one case's calls and refusal do not carry
// into the next.
void TestLogindShutdown::init() {
    m_manager->calls.clear();
    m_manager->refusing = false;
}

void TestLogindShutdown::requests_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("reboot, nobody asked") << Action::Reboot << QStringList{QStringLiteral("Reboot 0")};
    QTest::newRow("power off") << Action::PowerOff << QStringList{QStringLiteral("PowerOff 0")};
    // LogOff takes two calls in order: the session of this process, then Terminate on the path
    // that came back.
    QTest::newRow("log off this session")
        << Action::LogOff << QStringList{QStringLiteral("GetSessionByPID 1"), QStringLiteral("Terminate")};
}

void TestLogindShutdown::requests() {
    QFETCH(Action, action);
    QFETCH(QStringList, calls);
    // connectToBus returns the connection already open under the name client, so the tests share
    // one.
    LogindSystemShutdown shutdown(QDBusConnection::connectToBus(m_address, QStringLiteral("client")));
    const auto ended = shutdown.end(action);
    QVERIFY2(ended.ok(), ended.ok() ? "" : qPrintable(ended.error().message));
    QCOMPARE(m_manager->calls, calls);
}

void TestLogindShutdown::refused() {
    // The manager answers org.freedesktop.DBus.Error.AccessDenied, which must come back as
    // Error::Code::AccessDenied.
    m_manager->refusing = true;
    LogindSystemShutdown shutdown(QDBusConnection::connectToBus(m_address, QStringLiteral("client")));
    const auto ended = shutdown.end(Action::Reboot);
    QVERIFY(!ended.ok());
    QCOMPARE(ended.error().code, Error::Code::AccessDenied);
}

void TestLogindShutdown::logindMissing() {
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    LogindSystemShutdown shutdown(QDBusConnection::connectToBus(m_address, QStringLiteral("client")));
    QVERIFY(!shutdown.end(Action::Reboot).ok());
    QVERIFY(m_manager->calls.isEmpty());
    // A bus address with no socket behind it: the connection never comes up, and end() must still
    // report failure.
    LogindSystemShutdown nowhere(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")));
    QVERIFY(!nowhere.end(Action::Reboot).ok());
}

QTEST_GUILESS_MAIN(TestLogindShutdown)
#include "tst_logindshutdown.moc"
