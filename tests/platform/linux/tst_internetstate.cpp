/*
 * Tests how `LinuxInternetState` derives internet flags from several sources. It reads the kernel
 * routing tables and link files under a private system root, the proxy environment, whether pppd
 * is installed, and NetworkManager over D-Bus; the pure mapping `networkmanager::flagsFor` is
 * tested separately. `SysRoot` writes fake /proc and /sys files into a temporary folder and points
 * `KV_SYSROOT` at it for its lifetime, so it must exist before the state is queried. The state
 * object is built with a D-Bus connection name. That is `noBus` when only the routing tables
 * should decide, or the name of a private bus on which fake NetworkManager objects are registered.
 */
#include "platform/linux/LinuxInternetState.h"
#include "platform/linux/NetworkManagerState.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv::platform;
using namespace Qt::StringLiterals;
using Flags = InternetState::Flags;

namespace {

// The column header of the IPv4 table; rows are appended after it, and the "IPv6 only" row uses it
// alone, giving a table with no routes.
constexpr const char* routeHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// eth0's default route through 192.168.0.1 and its subnet, as the kernel prints them.
constexpr const char* ethDefault = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                   "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// Only the subnet route, with no default route, so the tables alone report Offline.
constexpr const char* ethSubnetOnly = "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// Combined with `ethSubnetOnly`, this makes ppp0 the only interface holding a default route.
constexpr const char* pppDefault = "ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
// The kernel's own unreachable IPv6 default route on lo, which every machine has.
constexpr const char* ipv6Unreachable =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// An IPv6 default route on eth0; the IPv6 table has no header line.
constexpr const char* ipv6EthDefault =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";

// The kernel's files below a private system root.
class SysRoot final {
public:
    // The variable is set for the object's lifetime and cleared in the destructor, so two
    // `SysRoot` objects must not overlap.
    SysRoot() { qputenv("KV_SYSROOT", m_dir.path().toUtf8()); }
    ~SysRoot() { qunsetenv("KV_SYSROOT"); }
    Q_DISABLE_COPY_MOVE(SysRoot)

    void write(const QString& absolute, const QByteArray& content, QFile::Permissions permissions = {}) {
        const QString full = m_dir.path() + absolute;
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        if (permissions)
            file.setPermissions(permissions);
    }
    // Each link gets operstate, type and flags files; the defaults are the ones eth0 uses in these
    // tests.
    void link(const QString& name, const QByteArray& operstate, int type = 1, const QByteArray& flags = "0x1003") {
        const QString dir = u"/sys/class/net/"_s + name + u'/';
        write(dir + u"operstate"_s, operstate + '\n');
        write(dir + u"type"_s, QByteArray::number(type) + '\n');
        write(dir + u"flags"_s, flags + '\n');
    }

private:
    // Removing the temporary folder on destruction takes all the written files with it.
    QTemporaryDir m_dir;
};

// A D-Bus connection name that was never connected: the NetworkManager query fails at
// once, so the routing tables decide whatever bus the test machine has.
const QString noBus = u"kv-test-no-bus"_s;

} // namespace

// NetworkManager as far as the state query sees it, on a private bus.
class FakeNetworkManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
    Q_PROPERTY(uint Connectivity READ connectivity)
    Q_PROPERTY(QString PrimaryConnectionType READ primaryConnectionType)

public:
    // The property getters read public fields, so a test can change the answer between queries.
    uint state() const { return m_state; }
    // Connectivity follows the state, with one value for state 70 and another for every other
    // state, so it never has to be set on its own.
    uint connectivity() const { return m_state == 70 ? 4 : 1; }
    QString primaryConnectionType() const { return m_type; }

    // The defaults are state 70 with a Wi-Fi primary connection, which `networkManagerOverDBus`
    // expects to give Configured and Lan.
    uint m_state = 70;
    QString m_type = u"802-11-wireless"_s;
};

class FakeNetworkManagerSettings final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.Settings")

public Q_SLOTS:
    // One profile by default; clearing the list stands for a machine with nothing set up.
    QList<QDBusObjectPath> ListConnections() const { return m_connections; }

public:
    QList<QDBusObjectPath> m_connections{QDBusObjectPath(u"/org/freedesktop/NetworkManager/Settings/1"_s)};
};

class TestInternetState final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // With no proxy in the environment, the Proxy flag can only come from what a test sets
        // itself.
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
    }

    // Without NetworkManager: a default route on an interface that is up.
    void routeTables_data() {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<QByteArray>("eth0State");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<int>("flags");

        const QByteArray header = routeHeader;
        QTest::newRow("default route, link up")
            << header + ethDefault << QByteArray(ipv6Unreachable) << QByteArray("up") << true
            << int(InternetState::Configured | InternetState::Lan);
        // A default route alone is not enough: with eth0 down, the result is Configured but
        // Offline.
        QTest::newRow("default route, link down")
            << header + ethDefault << QByteArray(ipv6Unreachable) << QByteArray("down") << true
            << int(InternetState::Configured | InternetState::Offline);
        QTest::newRow("no default route") << header + ethSubnetOnly << QByteArray(ipv6Unreachable) << QByteArray("up")
                                          << true << int(InternetState::Offline);
        QTest::newRow("IPv6 only") << header << QByteArray(ipv6EthDefault) + ipv6Unreachable << QByteArray("up") << true
                                   << int(InternetState::Configured | InternetState::Lan);
        // A missing IPv4 file still gives an answer when the IPv6 table has a default route.
        QTest::newRow("IPv6 only, no IPv4 table") << QByteArray() << QByteArray(ipv6EthDefault) << QByteArray("up")
                                                  << true << int(InternetState::Configured | InternetState::Lan);
        // A PPP link reports no carrier ("unknown"); its flags say up and running.
        QTest::newRow("dial-up default route")
            << header + ethSubnetOnly + pppDefault << QByteArray(ipv6Unreachable) << QByteArray("up") << true
            << int(InternetState::Configured | InternetState::Modem);
        // With neither table present, `query` returns false and the flags are not checked.
        QTest::newRow("no routing tables") << QByteArray() << QByteArray() << QByteArray("up") << false << 0;
    }
    void routeTables() {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(QByteArray, eth0State);
        QFETCH(bool, reported);
        QFETCH(int, flags);
        SysRoot root;
        if (!ipv4.isEmpty())
            root.write(u"/proc/net/route"_s, ipv4);
        if (!ipv6.isEmpty())
            root.write(u"/proc/net/ipv6_route"_s, ipv6);
        root.link(u"eth0"_s, eth0State);
        // ppp0 and lo exist in every row, so only the routing tables decide which interface
        // carries the default route.
        root.link(u"ppp0"_s, "unknown", 512, "0x10d1");
        root.link(u"lo"_s, "unknown", 772, "0x9");

        LinuxInternetState state(noBus);
        Flags got;
        QCOMPARE(state.query(got), reported);
        if (reported)
            QCOMPARE(int(got), flags);
        // `isOnline` is true only when the query succeeds without Offline; the "link down" row,
        // for example, gives false.
        QCOMPARE(state.isOnline(), reported && !(flags & InternetState::Offline));
    }

    // Proxy and dial-up service: what the environment and the installed programs say.
    void proxyAndDialUpService() {
        SysRoot root;
        root.write(u"/proc/net/route"_s, QByteArray(routeHeader) + ethDefault);
        root.link(u"eth0"_s, "up");
        LinuxInternetState state(noBus);
        Flags got;
        // On this first query, no proxy is set and no pppd exists under the root, so neither flag
        // may be set.
        QVERIFY(state.query(got));
        QVERIFY(!got.testFlag(InternetState::Proxy));
        QVERIFY(!got.testFlag(InternetState::RasInstalled));

        // An owner-executable file at that path is enough to set RasInstalled.
        root.write(u"/usr/sbin/pppd"_s, "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner);
        qputenv("https_proxy", "http://proxy.example:3128");
        QVERIFY(state.query(got));
        // The variable is cleared before the checks, so a failing `QVERIFY` cannot leave it set
        // for later slots.
        qunsetenv("https_proxy");
        QVERIFY(got.testFlag(InternetState::Proxy));
        QVERIFY(got.testFlag(InternetState::RasInstalled));
        // Proxy and RasInstalled do not count against being online.
        QVERIFY(state.isOnline());
    }

    void networkManagerFlags_data() {
        QTest::addColumn<uint>("nmState");
        QTest::addColumn<QString>("primaryType");
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<int>("flags");
        // Only the "disconnected, nothing set up" row has no profiles, and it alone lacks
        // Configured; "asleep" with profiles still keeps it.
        QTest::newRow("global, Ethernet")
            << 70u << u"802-3-ethernet"_s << true << int(InternetState::Configured | InternetState::Lan);
        QTest::newRow("site, Wi-Fi") << 60u << u"802-11-wireless"_s << true
                                     << int(InternetState::Configured | InternetState::Lan);
        QTest::newRow("global, mobile broadband")
            << 70u << u"gsm"_s << true << int(InternetState::Configured | InternetState::Modem);
        QTest::newRow("global, PPPoE") << 70u << u"pppoe"_s << true
                                       << int(InternetState::Configured | InternetState::Modem);
        QTest::newRow("local only") << 50u << u"802-3-ethernet"_s << true
                                    << int(InternetState::Configured | InternetState::Offline);
        QTest::newRow("connecting") << 40u << QString() << true
                                    << int(InternetState::Configured | InternetState::Offline);
        QTest::newRow("disconnected, nothing set up") << 20u << QString() << false << int(InternetState::Offline);
        QTest::newRow("asleep") << 10u << QString() << true << int(InternetState::Configured | InternetState::Offline);
    }
    void networkManagerFlags() {
        QFETCH(uint, nmState);
        QFETCH(QString, primaryType);
        QFETCH(bool, profiles);
        QFETCH(int, flags);
        // The braces fill the struct in the order state, primary connection type, profiles, with
        // no D-Bus involved.
        QCOMPARE(int(networkmanager::flagsFor({nmState, primaryType, profiles})), flags);
    }

    // The D-Bus side for real, against a stand-in NetworkManager on a private bus; when the
    // service goes away, the routing tables answer instead.
    void networkManagerOverDBus() {
        QProcess daemon;
        // `--print-address=1` makes the daemon write its bus address on stdout, which is read as
        // the first line below.
        daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!daemon.waitForStarted(5000))
            QSKIP("dbus-daemon is not available");
        QVERIFY(daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(daemon.readLine().trimmed());
        const QString name = u"kv-test-private-bus"_s;
        {
            // The connection is named so that `LinuxInternetState`, given the same name further
            // down, queries this private bus.
            QDBusConnection bus = QDBusConnection::connectToBus(address, name);
            QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
            FakeNetworkManager manager;
            FakeNetworkManagerSettings settings;
            // Properties are exported for the manager and slots for the settings object, matching
            // what the state query reads from each.
            QVERIFY(bus.registerObject(u"/org/freedesktop/NetworkManager"_s, &manager,
                                       QDBusConnection::ExportAllProperties));
            QVERIFY(bus.registerObject(u"/org/freedesktop/NetworkManager/Settings"_s, &settings,
                                       QDBusConnection::ExportAllSlots));
            QVERIFY(bus.registerService(u"org.freedesktop.NetworkManager"_s));

            SysRoot root; // routing tables that say offline: only NetworkManager can say online
            root.write(u"/proc/net/route"_s, QByteArray(routeHeader) + ethSubnetOnly);
            LinuxInternetState state(name);
            Flags got;
            QVERIFY(state.query(got));
            QCOMPARE(int(got), int(InternetState::Configured | InternetState::Lan));

            // State 20 with a profile still set up gives Configured and Offline; clearing the
            // profiles then leaves Offline alone, as in the data rows.
            manager.m_state = 20;
            QVERIFY(state.query(got));
            QCOMPARE(int(got), int(InternetState::Configured | InternetState::Offline));
            settings.m_connections.clear();
            QVERIFY(state.query(got));
            QCOMPARE(int(got), int(InternetState::Offline));

            // Once the service is gone, the rewritten tables, a default route with eth0 up, must
            // give the answer, proving the fallback.
            QVERIFY(bus.unregisterService(u"org.freedesktop.NetworkManager"_s));
            root.write(u"/proc/net/route"_s, QByteArray(routeHeader) + ethDefault);
            root.link(u"eth0"_s, "up");
            QVERIFY(state.query(got));
            QCOMPARE(int(got), int(InternetState::Configured | InternetState::Lan));
            bus.unregisterObject(u"/org/freedesktop/NetworkManager/Settings"_s);
            bus.unregisterObject(u"/org/freedesktop/NetworkManager"_s);
        }
        // The scope above has ended, so the bus object and the registered fakes are gone before
        // the named connection is dropped.
        QDBusConnection::disconnectFromBus(name);
        // The private daemon is stopped so it does not outlive the test.
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestInternetState)
#include "tst_internetstate.moc"
