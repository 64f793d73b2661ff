// The tray program as real processes on a private machine (KV_SYSROOT, XDG folders, the
// program in a folder of its own) against the update server: kvupdate /tray finds the update
// and hands its alert to a message centre; a second start with /alertwindow reaches it,
// records lastupdate and opens the wizard; kvupdate /quit ends it.

#include "tests/support/machine/PrivateMachine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString appKey = u"{6A2F0C3E-81D4-4B7A-9E25-D03C7B1F4A68}"_s;
const QByteArray oldVersion = "{1E7B3D90-4C2A-4F58-8B61-2A9D05C3E7F4}";
const QByteArray newVersion = "{8C4A91F2-3B7E-4D06-A5C8-F1E2D93B6A07}";

// A process that is ended, and waited for, when the test leaves.
class Child final : public QProcess {
public:
    ~Child() override {
        if (state() != NotRunning) {
            terminate();
            if (!waitForFinished(5000))
                kill();
            waitForFinished(5000);
        }
    }
};

// The kernel's tables of a machine whose eth0 is up with a default route through 192.168.0.1,
// as /proc and /sys print them.
constexpr const char* onlineRoutes =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";

} // namespace

class TestTrayProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alertWizardAndQuit();

private:
    QString path(const QString& relative) const { return m_machine.path(relative); }
    void writeFile(const QString& relative, const QByteArray& text) { QVERIFY(m_machine.writeFile(relative, text)); }
    QByteArray machineHive() const { return m_machine.readFile(u"sys/var/lib/kvreg/machine.reg"_s); }

    kv::test::PrivateMachine m_machine;
};

void TestTrayProcess::alertWizardAndQuit() {
    if (::geteuid() != 0)
        QSKIP("the opened wizard writes the machine hive: needs root");

    QDir().mkpath(path(u"brimlet"_s));
    // The online test reads the routes and interfaces below the system root: an online
    // machine of its own, whatever network the test machine has.
    writeFile(u"sys/proc/net/route"_s, onlineRoutes);
    writeFile(u"sys/sys/class/net/eth0/operstate"_s, "up\n");
    writeFile(u"sys/sys/class/net/eth0/type"_s, "1\n");
    writeFile(u"sys/sys/class/net/eth0/flags"_s, "0x1003\n");
    // NetworkManager, where the test machine runs one, would speak for its own network.
    QProcessEnvironment environment = m_machine.environment();
    environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, u"unix:path="_s + path(u"run/no-system-bus"_s));
    QVERIFY(QFile::copy(QStringLiteral(KVUPDATE_EXE), path(u"app/kvupdate"_s)));
    QVERIFY(QFile::copy(QStringLiteral(KVUPDATE_HELPER_EXE), path(u"app/kvupdate-machine-state"_s)));

    // The maker's repository: brimlet in a newer version.
    writeFile(u"repo/brimlet/files/readme.txt"_s, "new\n");
    writeFile(u"repo/brimlet/app.json"_s,
              "{\"aid\": \"2\", \"clsid\": \"" + appKey.toUtf8() +
                  "\", \"title\": \"Solwen brimlet\", \"versions\": [\"" + oldVersion + "\", \"" + newVersion +
                  "\"], \"groups\": [{\"gid\": 10, \"clsid\": \"{B5D2E7A1-9F43-4C8E-8A06-3E7C1D24F95B}\", "
                  "\"title\": \"Program\", \"description\": \"d\", \"required\": true, \"modules\": [{\"dest_folder\": "
                  "\"%program%\", \"filename\": \"readme.txt\", \"actions\": [{\"version\": \"" +
                  newVersion + "\", \"updatemode\": \"install\", \"fid\": 301, \"file\": \"readme.txt\"}]}]}]}\n");
    Child server;
    server.start(QStringLiteral(UPDATE_SERVER_EXE), {path(u"repo"_s)});
    QVERIFY(server.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
    const QByteArray port = server.readLine().trimmed();
    QVERIFY(!port.isEmpty());

    // As an administrator registers brimlet in its older version.
    writeFile(u"sys/var/lib/kvreg/machine.reg"_s,
              "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate]\r\n"
              "\"httpcfgfile\"=\"http://127.0.0.1:" +
                  port + "/kvupdate.xml\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate\\" + appKey.toUtf8() +
                  "]\r\n\"apppath\"=\"" + path(u"brimlet/"_s).toUtf8() + "\"\r\n\"version\"=\"" + oldVersion +
                  "\"\r\n\r\n");

    Child centre;
    centre.setProcessEnvironment(environment);
    centre.start(QStringLiteral(MC_RECEIVER_EXE), {u"SolwenMC"_s});
    QVERIFY(centre.waitForStarted(10000));

    Child tray;
    tray.setProcessEnvironment(environment);
    tray.setProcessChannelMode(QProcess::SeparateChannels);
    tray.start(path(u"app/kvupdate"_s), {u"/tray"_s});
    QVERIFY(tray.waitForStarted(10000));

    // The started alert, then after the splash time the update alert, whose click starts the
    // updater again with /alertwindow.
    QByteArray alerts;
    QTRY_VERIFY2_WITH_TIMEOUT((alerts += centre.readAllStandardOutput()).contains("Es ist ein Update verfügbar"),
                              QByteArray(alerts + tray.readAllStandardError()).constData(), 30000);
    QVERIFY2(alerts.contains("Ihr kvliveupdate ist jetzt aktiviert."), alerts.constData());
    QVERIFY2(alerts.contains(QByteArray("\"" + path(u"app/kvupdate"_s).toUtf8() + "\" /alertwindow")),
             alerts.constData());
    QVERIFY(!machineHive().contains("\"lastupdate\""));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(path(u"app/kvupdate"_s), {u"/alertwindow"_s});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(machineHive().contains("\"lastupdate\"=hex:"), 10000);
    // The wizard it opened registers the updater itself first.
    QTRY_VERIFY_WITH_TIMEOUT(machineHive().contains("{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}"), 20000);
    QCOMPARE(tray.state(), QProcess::Running);

    QProcess quit;
    quit.setProcessEnvironment(environment);
    quit.start(path(u"app/kvupdate"_s), {u"/QUIT"_s});
    QVERIFY(quit.waitForFinished(30000));
    QVERIFY(tray.waitForFinished(20000));
    QCOMPARE(tray.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tray.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTrayProcess)
#include "tst_tray_process.moc"
