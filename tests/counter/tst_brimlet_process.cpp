// The built brimlet as a real process on a private machine (KV_SYSROOT, XDG folders): the
// start rules for an ordinary user and for a second start, and the end of the session by
// SIGTERM, which must leave the running block in the database exactly once.

#include "counter_app/core/SqliteDatabase.h"
#include "counter_app/core/SqliteStatement.h"
#include "platform/NamedMutex.h"
#include "platform/linux/FlockNamedMutexes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace kv;

namespace {

const QString MutexName = QStringLiteral("SolwenbrimletMutex");
constexpr int Nobody = 65534;

// A private machine: system root with the kernel's views of the network linked in, the user's
// folders, and a runtime folder for the session's mutexes.
class Machine {
public:
    Machine() {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        for (const char* folder : {"sys/var/lib", "config", "data", "run"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        // Qt, like every desktop program, wants the runtime folder private to its user.
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::link(QStringLiteral("/proc"), path(QStringLiteral("sys/proc")));
        QFile::link(QStringLiteral("/sys"), path(QStringLiteral("sys/sys")));
    }

    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QString machineHive() const { return path(QStringLiteral("sys/var/lib/kvreg/machine.reg")); }
    QString userHive() const { return path(QStringLiteral("config/kvreg/user.reg")); }
    QString database() const { return path(QStringLiteral("sys/var/lib/Solwen/Solwen brimlet/db/sessions.dat")); }
    QString journal() const { return path(QStringLiteral("data/Solwen/Solwen brimlet/running-block")); }

    // The administrator's configuration: the machine-wide monitored connection.
    void configure(const QString& connection) {
        QDir().mkpath(path(QStringLiteral("sys/var/lib/kvreg")));
        QFile hive(machineHive());
        QVERIFY(hive.open(QIODevice::WriteOnly));
        hive.write("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\Software\\Solwen\\Solwen brimlet]\r\n"
                   "\"MonitorConnectionName\"=\"" +
                   connection.toUtf8() + "\"\r\n\r\n");
    }

    // The user's folders belong to the user who runs the program.
    void handOverTo(int uid) {
        for (const char* folder : {"config", "data", "run"})
            QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QString::number(uid),
                                                                path(QString::fromLatin1(folder))}) == 0);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_SYSROOT"), path(QStringLiteral("sys")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Whether a running program holds the single-instance mutex of this machine's session.
    bool mutexHeld() const {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("run")).toUtf8());
        const bool held = platform::FlockNamedMutexes().tryAcquire(MutexName) == nullptr;
        qputenv("XDG_RUNTIME_DIR", saved);
        return held;
    }

private:
    QTemporaryDir m_dir;
};

// Loopback traffic that the test's event loop keeps flowing: a few megabytes a second, so that
// other tests that read the loopback counters at the same time see no jump, and bounded in amount.
class LoopbackTraffic : public QObject {
public:
    static constexpr qint64 Limit = 64LL * 1024 * 1024;

    LoopbackTraffic() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_receiver = m_server.nextPendingConnection();
            connect(m_receiver, &QTcpSocket::readyRead, this, [this] { m_receiver->readAll(); });
        });
        m_sender.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        m_pace.setInterval(10);
        connect(&m_pace, &QTimer::timeout, this, &LoopbackTraffic::push);
        m_pace.start();
    }

private:
    void push() {
        static const QByteArray chunk(32 * 1024, 'x');
        if (m_sender.state() != QAbstractSocket::ConnectedState || m_sent >= Limit || m_sender.bytesToWrite() > 0)
            return;
        m_sender.write(chunk);
        m_sent += chunk.size();
    }

    QTcpServer m_server;
    QTcpSocket m_sender;
    QTcpSocket* m_receiver = nullptr;
    QTimer m_pace;
    qint64 m_sent = 0;
};

// A free X display of its own, for the one test that answers a message box as a person would.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int number = 90; number < 200; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            m_name = QStringLiteral(":%1").arg(number);
            m_server.start(QStringLiteral("Xvfb"),
                           {m_name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-ac")});
            m_socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            return;
        }
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    bool started() const { return m_server.state() != QProcess::NotRunning && QFile::exists(m_socket); }
    const QString& name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
    QString m_socket;
};

bool haveTool(const char* name) {
    return !QStandardPaths::findExecutable(QLatin1StringView(name)).isEmpty();
}

} // namespace

class TestBrimletProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unconfiguredOrdinaryUserGetsTheBoxAndEnds();
    void secondStartEndsSilently();
    void terminationSignalStoresTheRunningBlockOnce();
};

void TestBrimletProcess::unconfiguredOrdinaryUserGetsTheBoxAndEnds() {
    if (::geteuid() != 0)
        QSKIP("needs root to run the program as another user");
    if (!haveTool("Xvfb") || !haveTool("xdotool") || !haveTool("setpriv"))
        QSKIP("needs Xvfb, xdotool and setpriv (scripts/setup.sh installs them)");
    VirtualDisplay display;
    QTRY_VERIFY_WITH_TIMEOUT(display.started(), 15000);

    Machine machine;
    machine.handOverTo(Nobody);
    // Installed into a folder of its own that every user may read: the build folder may not be.
    const QString installed = machine.path(QStringLiteral("brimlet"));
    QVERIFY(QFile::copy(QStringLiteral(BRIMLET_EXE), installed));
    QProcessEnvironment env = machine.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=%1").arg(Nobody), QStringLiteral("--regid=%1").arg(Nobody),
                   QStringLiteral("--clear-groups"), QStringLiteral("--"), installed});
    QVERIFY(program.waitForStarted(10000));

    // The information box is the program's only window; OK (its default button) ends it.
    QProcess search;
    search.setProcessEnvironment(env);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("kvbrimlet")});
    QVERIFY(search.waitForFinished(20000));
    const QStringList windows = QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(program.state(), QProcess::Running);
    QProcess press;
    press.setProcessEnvironment(env);
    press.start(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows.at(0),
                                            QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(press.waitForFinished(10000));

    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // It never came as far as the single-instance test, nor wrote anything anywhere.
    QVERIFY(!QFile::exists(machine.path(QStringLiteral("run/SolwenbrimletMutex.lock"))));
    QVERIFY(!machine.mutexHeld());
    QVERIFY(!QFile::exists(machine.machineHive()));
    QVERIFY(!QFile::exists(machine.database()));
}

void TestBrimletProcess::secondStartEndsSilently() {
    Machine machine;
    machine.configure(QStringLiteral("lo"));
    QProcess first;
    first.setProcessEnvironment(machine.environment());
    first.start(QStringLiteral(BRIMLET_EXE), {});
    QVERIFY(first.waitForStarted(10000));
    // The database exists once the data module is up, after the first took the mutex.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(machine.database()), 20000);
    QVERIFY(machine.mutexHeld());

    QProcess second;
    second.setProcessEnvironment(machine.environment());
    second.start(QStringLiteral(BRIMLET_EXE), {});
    // Offscreen a message box would wait for ever: ending in time means it showed none.
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!machine.mutexHeld());
    // Both probed the machine-wide key (root may write it); neither left its value there.
    QFile hive(machine.machineHive());
    QVERIFY(hive.open(QIODevice::ReadOnly));
    QVERIFY(!hive.readAll().contains("\"test\""));
}

void TestBrimletProcess::terminationSignalStoresTheRunningBlockOnce() {
    Machine machine;
    machine.configure(QStringLiteral("lo"));
    QProcess program;
    program.setProcessEnvironment(machine.environment());
    program.start(QStringLiteral(BRIMLET_EXE), {});
    QVERIFY(program.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(machine.database()), 20000);

    // The running block's journal appears on the first tick that saw traffic on lo.
    {
        LoopbackTraffic traffic;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(machine.journal()), 30000);
    }

    program.terminate(); // SIGTERM, as at logout and shutdown
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    SqliteDatabase db;
    QVERIFY(db.open(machine.database(), SqliteDatabase::OpenMode::ReadWrite, 5000).ok());
    SqliteStatement rows(db, "SELECT COUNT(*), MIN(inbytes), MIN(outbytes), MIN(sumbytes) FROM sessions");
    QVERIFY(rows.step().valueOr(false));
    QCOMPARE(rows.int64At(0), 1);
    QVERIFY(rows.int64At(1) > 0);
    QVERIFY(rows.int64At(2) > 0);
    QCOMPARE(rows.int64At(3), rows.int64At(1) + rows.int64At(2));
    // Stored properly: the journal of the running block has gone, the settings are saved.
    QVERIFY(!QFile::exists(machine.journal()));
    QFile user(machine.userHive());
    QVERIFY(user.open(QIODevice::ReadOnly));
    QVERIFY(user.readAll().contains("\"Statuswindow Visible\"=dword:00000001"));
    QVERIFY(!machine.mutexHeld());
}

QTEST_GUILESS_MAIN(TestBrimletProcess)
#include "tst_brimlet_process.moc"
