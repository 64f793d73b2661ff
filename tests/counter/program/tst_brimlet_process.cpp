// The built brimlet as a real process on a private machine (KV_SYSROOT, XDG folders): the
// start rules for an ordinary user and for a second start, and the end of the session by
// SIGTERM, which must leave the running block in the database exactly once: with the link
// up or down, after the interface went, and when the database cannot take it (then at the
// next start). A termination signal at any moment of the start ends the program in time.

#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/NamedMutex.h"
#include "platform/UniqueFd.h"
#include "platform/linux/FlockNamedMutexes.h"
#include "tests/counter/doubles/TableFile.h"
#include "tests/support/machine/PrivateMachine.h"
#include "tests/support/machine/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

const QString MutexName = QStringLiteral("SolwenbrimletMutex");
constexpr int Nobody = 65534;

// The private machine with the kernel's views of the network linked into its system root.
class Machine final : public test::PrivateMachine {
public:
    Machine() {
        QFile::link(QStringLiteral("/proc"), path(QStringLiteral("sys/proc")));
        QFile::link(QStringLiteral("/sys"), path(QStringLiteral("sys/sys")));
    }

    QString userHive() const { return path(QStringLiteral("config/kvreg/user.reg")); }
    QString database() const { return path(QStringLiteral("sys/var/lib/Solwen/Solwen brimlet/db/sessions.dat")); }
    QString journal() const { return path(QStringLiteral("data/Solwen/Solwen brimlet/running-block")); }

    // The administrator's configuration: the machine-wide monitored connection.
    void configure(const QString& connection) const {
        QVERIFY(writeFile(QStringLiteral("sys/var/lib/kvreg/machine.reg"),
                          "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Solwen\\Solwen brimlet]\r\n"
                          "\"MonitorConnectionName\"=\"" +
                              connection.toUtf8() + "\"\r\n\r\n"));
    }

    QString dbFolder() const { return path(QStringLiteral("sys/var/lib/Solwen/Solwen brimlet/db")); }
    QStringList unstoredJournals() const {
        return QDir(path(QStringLiteral("data/Solwen/Solwen brimlet")))
            .entryList({QStringLiteral("running-block-*")}, QDir::Files, QDir::Name);
    }

    // Whether a running program holds the single-instance mutex of this machine's session.
    bool mutexHeld() const {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("run")).toUtf8());
        const bool held = platform::FlockNamedMutexes().tryAcquire(MutexName) == nullptr;
        qputenv("XDG_RUNTIME_DIR", saved);
        return held;
    }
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

// A network interface of the private machine's own: its counters in the system root's
// /proc/net/dev and its state in its sysfs folder, changed by the test. The program keeps
// these files open and reads them every tick, so they are rewritten in place, at the same
// length, in one write each. Every tick reads the counter table once, and nothing else
// reads it: watching those reads tells the test that the program has seen a change.
class FixtureInterface {
public:
    static constexpr const char* Name = "kvtest0";

    explicit FixtureInterface(const Machine& machine)
        : m_machine(machine) {
        QFile::remove(machine.path(QStringLiteral("sys/proc")));
        QFile::remove(machine.path(QStringLiteral("sys/sys")));
        QDir().mkpath(machine.path(QStringLiteral("sys/proc/net")));
        // A second interface that stays: a table without any row is taken for a read that
        // failed, not for the interface gone.
        QDir().mkpath(machine.path(QStringLiteral("sys/sys/class/net/kvkeep0")));
        for (const auto& [name, value] : QList<std::pair<const char*, QByteArray>>{{"ifindex", "48\n"},
                                                                                   {"type", "1\n"},
                                                                                   {"flags", "0x1003\n"},
                                                                                   {"operstate", "up\n"},
                                                                                   {"addr_len", "0\n"}})
            writeInPlace(machine.path(QStringLiteral("sys/sys/class/net/kvkeep0/") + QLatin1String(name)), value);
        QDir().mkpath(sysfs(QString()));
        const QList<std::pair<const char*, QByteArray>> attributes = {{"ifindex", "47\n"},
                                                                      {"type", "1\n"},
                                                                      {"flags", "0x1003\n"},
                                                                      {"carrier", "1\n"},
                                                                      {"speed", "1000\n"},
                                                                      {"addr_len", "6\n"},
                                                                      {"address", "02:00:5e:00:53:47\n"}};
        for (const auto& [name, value] : attributes)
            writeInPlace(sysfs(QLatin1String(name)), value);
        setUp(true);
        publish();
        m_inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        ::inotify_add_watch(m_inotify.get(),
                            QFile::encodeName(machine.path(QStringLiteral("sys/proc/net/dev"))).constData(), IN_ACCESS);
    }
    ~FixtureInterface() = default;

    void addTraffic(quint64 in, quint64 out) {
        m_in += in;
        m_out += out;
        publish();
    }
    void setUp(bool up) { writeInPlace(sysfs(QStringLiteral("operstate")), up ? "up  \n" : "down\n"); }
    // The interface goes: its line names another one, which has no sysfs folder.
    void remove() {
        m_name = "kvgone0";
        publish();
    }
    // Waits until the program has read the counter table twice more: one whole tick after a
    // change has then seen it.
    bool ticks(int count = 2) {
        QElapsedTimer clock;
        clock.start();
        int seen = 0;
        while (seen < count && clock.elapsed() < 20000) {
            char events[4096];
            const ssize_t got = ::read(m_inotify.get(), events, sizeof events);
            if (got > 0) {
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    seen += (event->mask & IN_ACCESS) != 0 ? 1 : 0;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            } else {
                QTest::qWait(20);
            }
        }
        return seen >= count;
    }

private:
    QString sysfs(const QString& attribute) const {
        return m_machine.path(QStringLiteral("sys/sys/class/net/") + QLatin1String(Name) + QLatin1Char('/') +
                              attribute);
    }
    void publish() {
        QByteArray text = "Inter-|   Receive |  Transmit\n face |bytes packets|bytes packets\n"
                          "kvkeep0: 1 1 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n";
        text += m_name + ": " + QByteArray::number(m_in).rightJustified(20, '0') + " 1 0 0 0 0 0 0 " +
                QByteArray::number(m_out).rightJustified(20, '0') + " 1 0 0 0 0 0 0\n";
        writeInPlace(m_machine.path(QStringLiteral("sys/proc/net/dev")), text);
    }
    static void writeInPlace(const QString& path, const QByteArray& text) {
        const kv::platform::UniqueFd file(
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        QVERIFY(file.valid());
        QCOMPARE(::pwrite(file.get(), text.constData(), static_cast<size_t>(text.size()), 0), text.size());
    }

    const Machine& m_machine;
    QByteArray m_name = Name;
    quint64 m_in = 5000000;
    quint64 m_out = 7000000;
    kv::platform::UniqueFd m_inotify;
};

using test::storedTotals;
using test::Totals;

} // namespace

class TestBrimletProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unconfiguredOrdinaryUserGetsTheBoxAndEnds();
    void secondStartEndsSilently();
    void terminationSignalStoresTheRunningBlockOnce();
    void sessionEndTable_data();
    void sessionEndTable();
    void terminationSignalAtAnyMomentOfTheStart();
};

void TestBrimletProcess::unconfiguredOrdinaryUserGetsTheBoxAndEnds() {
    if (::geteuid() != 0)
        QSKIP("needs root to run the program as another user");
    if (!test::haveTool("Xvfb") || !test::haveTool("xdotool") || !test::haveTool("setpriv"))
        QSKIP("needs Xvfb, xdotool and setpriv (scripts/setup.sh installs them)");
    test::VirtualDisplay display;
    QTRY_VERIFY_WITH_TIMEOUT(display.started(), 15000);

    Machine machine;
    QVERIFY(machine.handOverTo(Nobody));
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
    const QStringList windows = display.visibleWindows(QStringLiteral("kvbrimlet"), 20000);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(display.pressKey(windows.at(0), QStringLiteral("Return")));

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

// The end of the session in every state of the link and the database, on the private
// machine's own interface. Whatever the state, what the block counted reaches the table
// exactly once: at the end, or at the next start when the table could not take it then.
void TestBrimletProcess::sessionEndTable_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("link up") << u"up"_s;
    QTest::newRow("link down") << u"down"_s;
    QTest::newRow("link down, then the interface removed") << u"removed"_s;
    QTest::newRow("the write fails") << u"write fails"_s;
    QTest::newRow("the database cannot be opened") << u"not openable"_s;
}

void TestBrimletProcess::sessionEndTable() {
    QFETCH(QString, situation);
    Machine machine;
    machine.configure(QLatin1String(FixtureInterface::Name));
    FixtureInterface link(machine);
    if (QTest::currentTestFailed())
        return;
    const QString backup = machine.dbFolder() + u"/sessions.dat.old"_s;
    QByteArray backupBefore;
    if (situation == u"not openable"_s) {
        // A folder where the table's file belongs, beside a good backup of two blocks.
        QVERIFY(QDir().mkpath(machine.database()));
        SqliteDatabase db;
        QVERIFY(db.open(backup, SqliteDatabase::OpenMode::Create, 1000));
        QVERIFY(db.exec("CREATE TABLE sessions (id INTEGER PRIMARY KEY, session_id INTEGER, session_block INTEGER,"
                        " blockdate TEXT, blockduration TEXT, blockyear SMALLINT, blockmonth SMALLINT,"
                        " blockweek SMALLINT, blockday SMALLINT, inbytes INTEGER, outbytes INTEGER, sumbytes INTEGER);"
                        "INSERT INTO sessions VALUES (1, 1, 1, '2010-01-02 12:00:00.000', '00:10:00.000', 2009, 1,"
                        " 53, 2, 10, 20, 30), (2, 2, 1, '2010-01-02 13:00:00.000', '00:10:00.000', 2009, 1, 53, 2,"
                        " 1, 2, 3)"));
        db.close();
        QFile file(backup);
        QVERIFY(file.open(QIODevice::ReadOnly));
        backupBefore = file.readAll();
    }

    const auto start = [&machine](QProcess& program) {
        program.setProcessEnvironment(machine.environment());
        program.start(QStringLiteral(BRIMLET_EXE), {});
        QVERIFY(program.waitForStarted(10000));
    };
    const auto end = [](QProcess& program) {
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    };

    QProcess program;
    start(program);
    QVERIFY(link.ticks()); // the interface's counter exists and is current
    link.addTraffic(3000000, 1000000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(machine.journal()), 20000);
    qint64 in = 3000000;
    qint64 out = 1000000;
    if (situation == u"down"_s || situation == u"removed"_s) {
        link.setUp(false);
        link.addTraffic(2000000, 0); // counted in the tick that sees the link go down
        in += 2000000;
        QVERIFY(link.ticks());
    }
    if (situation == u"removed"_s) {
        link.remove();
        QTRY_COMPARE_WITH_TIMEOUT(storedTotals(machine.database()).rows, 1, 20000);
    }
    if (situation == u"write fails"_s) {
        SqliteDatabase db;
        QVERIFY(db.open(machine.database(), SqliteDatabase::OpenMode::ReadWrite, 5000));
        QVERIFY(db.exec("CREATE TRIGGER full BEFORE INSERT ON sessions BEGIN SELECT RAISE(FAIL, 'disk full'); END"));
    }
    end(program);
    if (QTest::currentTestFailed())
        return;

    if (situation == u"write fails"_s || situation == u"not openable"_s) {
        // Nothing stored, nothing moved aside: the block waits in a journal of its own.
        QCOMPARE(machine.unstoredJournals().size(), 1);
        QVERIFY(QDir(machine.dbFolder()).entryList({u"sessions-*"_s}).isEmpty());
        if (situation == u"write fails"_s) {
            QCOMPARE(storedTotals(machine.database()).rows, 0);
            SqliteDatabase db;
            QVERIFY(db.open(machine.database(), SqliteDatabase::OpenMode::ReadWrite, 5000));
            QVERIFY(db.exec("DROP TRIGGER full"));
        } else {
            QVERIFY(QFileInfo(machine.database()).isDir());
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), backupBefore);
            QVERIFY(QDir(machine.database()).removeRecursively());
        }
        // The next start stores it.
        QProcess next;
        start(next);
        QTRY_VERIFY_WITH_TIMEOUT(machine.unstoredJournals().isEmpty(), 20000);
        end(next);
        if (situation == u"not openable"_s) {
            in += 10 + 1;
            out += 20 + 2;
        }
    }

    const Totals stored = storedTotals(machine.database());
    QCOMPARE(stored.rows, situation == u"not openable"_s ? 3 : 1);
    QCOMPARE(stored.in, in);
    QCOMPARE(stored.out, out);
    QVERIFY(!QFile::exists(machine.journal()));
    QVERIFY(machine.unstoredJournals().isEmpty());
    QVERIFY(!machine.mutexHeld());
}

// SIGTERM, SIGHUP or SIGINT at a random moment of the start, from the first milliseconds to
// the connection choice that a machine without a configured connection opens: the program
// always ends, in time and normally, and leaves its files whole. KV_SIGNAL_STARTS sets how
// many starts (20 unless given), KV_TEST_SEED replays a run.
void TestBrimletProcess::terminationSignalAtAnyMomentOfTheStart() {
    bool given = false;
    const int starts = qEnvironmentVariable("KV_SIGNAL_STARTS").toInt(&given);
    const quint32 fromEnvironment = qEnvironmentVariable("KV_TEST_SEED").toUInt(&given);
    const quint32 seed = given ? fromEnvironment : QRandomGenerator::global()->generate();
    qInfo("seed %u (KV_TEST_SEED=%u replays it)", seed, seed);
    QRandomGenerator random(seed);
    constexpr int signals[] = {SIGTERM, SIGHUP, SIGINT};
    qint64 longest = 0;
    int unstarted = 0;
    for (int i = 0; i < (starts > 0 ? starts : 20); ++i) {
        Machine machine;
        // Every other start finds no connection configured and opens the choice dialog.
        const bool chooses = i % 2 == 1;
        if (!chooses)
            machine.configure(u"lo"_s);
        QProcess program;
        program.setProcessEnvironment(machine.environment());
        program.start(QStringLiteral(BRIMLET_EXE), {});
        QVERIFY(program.waitForStarted(10000));
        const int delay = random.bounded(0, chooses ? 3000 : 1500);
        if (chooses && random.bounded(2) == 1) // surely while the dialog is open
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(machine.userHive()), 20000);
        QTest::qWait(delay);
        const int signal = signals[random.bounded(3)];
        ::kill(static_cast<pid_t>(program.processId()), signal);
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(program.waitForFinished(20000),
                 qPrintable(u"start %1: signal %2 after %3 ms"_s.arg(i).arg(signal).arg(delay)));
        longest = std::max(longest, clock.elapsed());
        // Only a signal that came while the system still loaded the program, before its first
        // line ran, ends it the default way; nothing had been touched then.
        const bool beforeMain = program.exitStatus() == QProcess::CrashExit && program.exitCode() == signal &&
                                !QFile::exists(machine.path(u"run/SolwenbrimletMutex.lock"_s)) &&
                                !QFile::exists(machine.path(u"sys/var/lib/Solwen"_s));
        if (beforeMain)
            ++unstarted;
        QVERIFY2(beforeMain || (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0),
                 qPrintable(u"start %1: signal %2 after %3 ms ended with %4"_s.arg(i).arg(signal).arg(delay).arg(
                     program.exitCode())));
        QVERIFY(!machine.mutexHeld());
        if (QFile::exists(machine.database()))
            QVERIFY(storedTotals(machine.database()).rows >= 0);
    }
    qInfo("longest end after the signal: %lld ms; %d ended before the program's first line", longest, unstarted);
}

QTEST_GUILESS_MAIN(TestBrimletProcess)
#include "tst_brimlet_process.moc"
