// The end of the session on the built brimlet, a process on a private machine. Inside a network
// namespace of its own it counts a veth link whose only traffic is what the test sends, and
// what it stores when the session ends is compared with the kernel's own counters of the link,
// byte for byte: the session ends right after a burst that no tick has read yet, by the
// termination signal or by the display going away (the X server killed, as at many logouts),
// for root and for an ordinary user (needs root, iproute2, setpriv and Xvfb; skipped
// otherwise). And a session that ends in the first moments of the start keeps the status
// window's state for the next start.

#include "tests/counter/doubles/TableFile.h"
#include "tests/support/machine/NetworkNamespaces.h"
#include "tests/support/machine/PrivateMachine.h"
#include "tests/support/machine/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

const test::NamespacePair::End& counted = test::NamespacePair::countedEnd();
const test::NamespacePair::End& far = test::NamespacePair::farEnd();
constexpr int udpPort = 9999;
// An ordinary user of the group that shares the session database.
constexpr int OrdinaryUser = 1000;
constexpr int UsersGroup = 100;

// The private machine with the kernel's views of the network linked into its system root:
// inside the namespace they show the namespace's interfaces. The administrator has chosen
// the veth link as the monitored connection.
class Machine final : public test::PrivateMachine {
public:
    Machine() {
        QFile::link(u"/proc"_s, path(u"sys/proc"_s));
        QFile::link(u"/sys"_s, path(u"sys/sys"_s));
        writeFile(u"sys/var/lib/kvreg/machine.reg"_s, "Windows Registry Editor Version 5.00\r\n\r\n"
                                                      "[HKEY_LOCAL_MACHINE\\Software\\Solwen\\Solwen brimlet]\r\n"
                                                      "\"MonitorConnectionName\"=\"" +
                                                          counted.name.toUtf8() + "\"\r\n\r\n");
    }

    QString database() const { return path(u"sys/var/lib/Solwen/Solwen brimlet/db/sessions.dat"_s); }
    // The journal of the running block, written once ticks have counted traffic; the lock
    // that the running instance holds on its journals' names stays and does not count.
    bool journalWritten() const {
        const QStringList names =
            QDir(path(u"data/Solwen/Solwen brimlet"_s)).entryList({u"running-block*"_s}, QDir::Files);
        return std::any_of(names.begin(), names.end(), [](const QString& name) { return !name.endsWith(u".lock"_s); });
    }
};

// Whether the program has read the counters of the link once: it keeps the link's sysfs
// attributes open from its first reading on, which it takes only after the whole counter
// table has been read.
bool hasReadTheLink(qint64 pid) {
    // The targets lie in the program's own view of /sys, which this process does not share.
    const QDir fds(u"/proc/%1/fd"_s.arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).endsWith(u"/net/"_s + counted.name + u"/ifindex"_s))
            return true;
    }
    return false;
}

// UDP both ways over the link, answered by a listener on each side so that nothing else
// (no ICMP error) crosses it, and waited for until all of it has arrived.
class Traffic final {
public:
    explicit Traffic(const test::NamespacePair& ns)
        : m_near(ns.a(), QStringLiteral(KV_NETNS_PROBE))
        , m_far(ns.b(), QStringLiteral(KV_NETNS_PROBE)) {}

    bool listen() {
        return m_near.ask(u"listen %1 %2"_s.arg(counted.address).arg(udpPort)) == QStringList{u"listen"_s, u"1"_s} &&
               m_far.ask(u"listen %1 %2"_s.arg(far.address).arg(udpPort)) == QStringList{u"listen"_s, u"1"_s};
    }
    bool burst(int datagrams) {
        m_near.ask(u"send %1 %2 1000 %3"_s.arg(far.address).arg(udpPort).arg(datagrams));
        m_far.ask(u"send %1 %2 700 %3"_s.arg(counted.address).arg(udpPort).arg(datagrams));
        m_sent += datagrams;
        return m_far.ask(u"wait %1"_s.arg(m_sent)).value(1) == QString::number(m_sent) &&
               m_near.ask(u"wait %1"_s.arg(m_sent)).value(1) == QString::number(m_sent);
    }

private:
    test::NamespacedProgram m_near;
    test::NamespacedProgram m_far;
    int m_sent = 0;
};

} // namespace

class TestBrimletSessionEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sessionEndStoresWhatTheKernelCounted_data();
    void sessionEndStoresWhatTheKernelCounted();
    void earlySessionEndKeepsTheStatusWindowShown();
};

void TestBrimletSessionEnd::sessionEndStoresWhatTheKernelCounted_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("ordinaryUser");
    QTest::newRow("end signal, root") << u"signal"_s << false;
    QTest::newRow("display gone, root") << u"display"_s << false;
    QTest::newRow("display gone, ordinary user") << u"display"_s << true;
}

void TestBrimletSessionEnd::sessionEndStoresWhatTheKernelCounted() {
    QFETCH(QString, end);
    QFETCH(bool, ordinaryUser);
    if (::geteuid() != 0)
        QSKIP("needs root to make network namespaces and to run the program as another user");
    for (const char* tool : {"ip", "setpriv", "Xvfb"}) {
        if (!test::haveTool(tool))
            QSKIP("needs iproute2, setpriv and Xvfb (scripts/setup.sh installs them)");
    }
    test::NamespacePair ns;
    if (!ns.made())
        QSKIP("network namespaces cannot be made here");
    QVERIFY(ns.joinQuietly(counted, far));
    Traffic traffic(ns);
    QVERIFY(traffic.listen());

    Machine machine;
    // Installed into a folder of its own that every user may read: the build folder may not be.
    const QString brimlet = machine.path(u"app/brimlet"_s);
    QVERIFY(QFile::copy(QStringLiteral(BRIMLET_EXE), brimlet));
    QStringList command;
    if (ordinaryUser) {
        // The session database's shared folder is made once, by an administrator's start.
        QProcess administrator;
        administrator.setProcessEnvironment(machine.environment());
        administrator.start(brimlet, {});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(machine.database()), 20000);
        administrator.terminate();
        QVERIFY(administrator.waitForFinished(20000));
        QVERIFY(machine.handOverTo(OrdinaryUser));
        command << u"setpriv"_s << u"--reuid=%1"_s.arg(OrdinaryUser) << u"--regid=%1"_s.arg(UsersGroup)
                << u"--clear-groups"_s << u"--"_s;
    }
    command << brimlet;

    std::optional<test::VirtualDisplay> display;
    QProcessEnvironment environment = machine.environment();
    if (end == u"display"_s) {
        display.emplace();
        QTRY_VERIFY_WITH_TIMEOUT(display->started(), 15000);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"DISPLAY"_s, display->name());
    }

    test::Octets before;
    QVERIFY(test::kernelOctets(ns.a(), counted.name, &before));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(u"ip"_s, test::inNamespace(ns.a(), command));
    QVERIFY(program.waitForStarted(10000));
    // ip and setpriv run the program in their own process: its id is the program's.
    QTRY_VERIFY_WITH_TIMEOUT(hasReadTheLink(program.processId()), 20000);

    // Counted by the ticks; then a second burst right before the end, which no tick reads.
    QVERIFY(traffic.burst(40));
    QTRY_VERIFY_WITH_TIMEOUT(machine.journalWritten(), 20000);
    QVERIFY(traffic.burst(30));
    if (end == u"signal"_s)
        program.terminate();
    else
        display.reset();

    QVERIFY(program.waitForFinished(20000));
    const QByteArray output = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output.constData());
    test::Octets after;
    QVERIFY(test::kernelOctets(ns.a(), counted.name, &after));
    const test::Totals stored = test::storedTotals(machine.database());
    qInfo("the kernel counted %llu in, %llu out; stored %lld in, %lld out in %lld row(s)", after.rx - before.rx,
          after.tx - before.tx, stored.in, stored.out, stored.rows);
    QCOMPARE(stored.rows, 1);
    QCOMPARE(quint64(stored.in), after.rx - before.rx);
    QCOMPARE(quint64(stored.out), after.tx - before.tx);
    QVERIFY(!machine.journalWritten());
    // The settings are saved as at any session end, the status window as it was showing.
    const QByteArray userHive = machine.readFile(u"config/kvreg/user.reg"_s);
    QVERIFY2(userHive.contains("\"Statuswindow Visible\"=dword:00000001"), userHive.constData());
}

// A session end in the first moments of the start, before the start has shown the status
// window: the window that was showing last time shows again at the next start.
void TestBrimletSessionEnd::earlySessionEndKeepsTheStatusWindowShown() {
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int start = 0; start < 12; ++start) {
        Machine machine;
        QVERIFY(machine.writeFile(u"config/kvreg/user.reg"_s,
                                  "Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Solwen\\Solwen brimlet]\r\n"
                                  "\"Statuswindow Visible\"=dword:00000001\r\n\r\n"));
        QProcess program;
        program.setProcessEnvironment(machine.environment());
        program.start(QStringLiteral(BRIMLET_EXE), {});
        QVERIFY(program.waitForStarted(10000));
        // From the database's creation to the window's showing lie the data module's last
        // steps, some milliseconds: watched closely, and the signal sent somewhere in them.
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(machine.database()) && clock.elapsed() < 20000)
            ::usleep(500);
        ::usleep(random.bounded(30000u));
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const QByteArray userHive = machine.readFile(u"config/kvreg/user.reg"_s);
        QVERIFY2(userHive.contains("\"Statuswindow Visible\"=dword:00000001"),
                 qPrintable(u"start %1: "_s.arg(start) + QString::fromUtf8(userHive)));
    }
}

QTEST_GUILESS_MAIN(TestBrimletSessionEnd)
#include "tst_brimlet_sessionend.moc"
