// The built kvupdate and its helper as real processes on a private machine (KV_SYSROOT, XDG
// folders, the program in a folder of its own): /uninstallable's exit codes, the hand-over of
// a second start's command line, an ordinary user's start of the wizard, and the helper's
// refusal of anyone but root started through pkexec.

#include "tests/support/machine/PrivateMachine.h"
#include "tests/support/machine/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using kv::test::VirtualDisplay;

namespace {

// 65534 is used as both user and group id wherever a test drops root's rights with setpriv.
constexpr int Nobody = 65534;
// A configuration whose defWSDL is the only entry, pointing at a local address.
const QByteArray goodConfig = "<c><defWSDL>http://127.0.0.1:9/wsdl</defWSDL></c>";

// A private machine with kvupdate installed into app/ beside its helper, a machine hive
// and the user's folders.
class Machine final : public kv::test::PrivateMachine {
public:
    // Copies the built program and helper into app/ of the private machine; KVUPDATE_EXE and
    // KVUPDATE_HELPER_EXE name the built files.
    Machine() {
        QFile::copy(QStringLiteral(KVUPDATE_EXE), program());
        QFile::copy(QStringLiteral(KVUPDATE_HELPER_EXE), helper());
    }

    QString program() const { return path(u"app/kvupdate"_s); }
    QString helper() const { return path(u"app/kvupdate-machine-state"_s); }

    // The machine hive as an administrator's installer leaves it.
    void writeMachineHive(const QStringList& applications) const {
        // Registry text with CRLF line ends: the kvupdate root key, then one subkey per given
        // clsid, each with only a title.
        QByteArray text = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate]\r\n\r\n";
        for (const QString& key : applications)
            text +=
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate\\" + key.toUtf8() + "]\r\n\"title\"=\"x\"\r\n\r\n";
        QVERIFY(writeFile(u"sys/var/lib/kvreg/machine.reg"_s, text));
    }
};

} // namespace

class TestKvupdateProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void uninstallableExitCodes_data();
    void uninstallableExitCodes();
    void secondStartHandsItsCommandLineToTheFirst();
    void ordinaryUserGetsNoHalfWrittenMachine();
    void captionsStandAlone_data();
    void captionsStandAlone();
    void helperRunsOnlyAsRootThroughPkexec_data();
    void helperRunsOnlyAsRootThroughPkexec();
};

// The switch is matched in any letter case. The exit code is 1 when nothing other than the former
// entry {5B21…} is registered, and 0 when another application is.
void TestKvupdateProcess::uninstallableExitCodes_data() {
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("nothing registered") << QStringList{} << QStringList{u"/uninstallable"_s} << 1;
    QTest::newRow("only a former entry") << QStringList{u"{5B21D0C8-3E77-4A19-9C42-7F1E0B6D2A93}"_s}
                                         << QStringList{u"/Uninstallable"_s, u"/debug-allupdates"_s} << 1;
    QTest::newRow("another application") << QStringList{u"{A0000000-0000-0000-0000-00000000000A}"_s}
                                         << QStringList{u"other"_s, u"/UNINSTALLABLE"_s} << 0;
}

void TestKvupdateProcess::uninstallableExitCodes() {
    QFETCH(QStringList, registered);
    QFETCH(QStringList, parameters);
    QFETCH(int, exitCode);
    if (::geteuid() != 0)
        QSKIP("the wizard writes the machine hive: needs root");
    Machine machine;
    machine.writeMachineHive(registered);
    QVERIFY(machine.writeFile(u"app/kvupdate.xml"_s, goodConfig));
    QProcess program;
    program.setProcessEnvironment(machine.environment());
    program.start(machine.program(), parameters);
    // Offscreen a window or box would wait for ever: ending in time means it showed none.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QByteArray hive = machine.readFile(u"sys/var/lib/kvreg/machine.reg"_s);
    // Every row leaves the program's own key with apppath set to its app/ folder, and the former
    // entry removed from the hive.
    QVERIFY(hive.contains("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate\\{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}]"));
    const QByteArray apppath = "\"apppath\"=\"" + machine.path(u"app/"_s).toUtf8() + '"';
    QVERIFY(hive.contains(apppath));
    QVERIFY(!hive.contains("{5B21D0C8-3E77-4A19-9C42-7F1E0B6D2A93}"));
}

void TestKvupdateProcess::secondStartHandsItsCommandLineToTheFirst() {
    if (::geteuid() != 0)
        QSKIP("the wizard writes the machine hive: needs root");
    Machine machine;
    QVERIFY(machine.writeFile(u"app/kvupdate.xml"_s, goodConfig));
    QProcess first;
    first.setProcessEnvironment(machine.environment());
    first.start(machine.program(), {});
    QVERIFY(first.waitForStarted(10000));
    // The wizard is ready once its own entry is written, after it answers later starts.
    QTRY_VERIFY_WITH_TIMEOUT(machine.readFile(u"sys/var/lib/kvreg/machine.reg"_s).contains("\"version\""), 30000);
    QCOMPARE(first.state(), QProcess::Running);

    // One argument contains a space. It has to arrive as a single argument, and the log line joins
    // all three with spaces.
    const QStringList parameters{u"/Alertwindow"_s, u"mit Leerzeichen"_s, u"/tray"_s};
    QProcess second;
    second.setProcessEnvironment(machine.environment());
    second.start(machine.program(), parameters);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QByteArray said;
    // readAllStandardError returns only what has arrived so far, so each poll appends to said
    // until the phrase shows up.
    QTRY_VERIFY_WITH_TIMEOUT((said += first.readAllStandardError()).contains("command line of a later start"), 10000);
    QVERIFY2(said.contains("command line of a later start: /Alertwindow mit Leerzeichen /tray"), said.constData());
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(10000));
}

void TestKvupdateProcess::ordinaryUserGetsNoHalfWrittenMachine() {
    if (::geteuid() != 0)
        QSKIP("needs root to run the program as another user");
    if (!kv::test::haveTool("Xvfb") || !kv::test::haveTool("xdotool") || !kv::test::haveTool("setpriv"))
        QSKIP("needs Xvfb, xdotool and setpriv (scripts/setup.sh installs them)");
    VirtualDisplay display;
    QVERIFY(!display.name().isEmpty());

    Machine machine;
    machine.writeMachineHive({u"{A0000000-0000-0000-0000-00000000000A}"_s});
    QVERIFY(machine.writeFile(u"app/kvupdate.xml"_s, goodConfig));
    // The private tree is handed to user 65534. The hive and configuration are then read so they
    // can be compared byte for byte after the run.
    QVERIFY(machine.handOverTo(Nobody));
    const QByteArray hiveBefore = machine.readFile(u"sys/var/lib/kvreg/machine.reg"_s);
    const QByteArray copyBefore = machine.readFile(u"app/kvupdate.xml"_s);

    QProcessEnvironment env = machine.environment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, display.name());
    QProcess program;
    program.setProcessEnvironment(env);
    // setpriv starts the program as 65534 with the same group and no supplementary groups, so it
    // runs as an ordinary user.
    program.start(u"setpriv"_s, {u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(Nobody), u"--clear-groups"_s, u"--"_s,
                                 machine.program(), u"/debug-allupdates"_s});
    QVERIFY(program.waitForStarted(10000));

    // It asks for the rights through the private tree's own pkexec, or here, where the tree
    // has none, says why it cannot: one error box, which OK (its default button) closes.
    const QStringList windows = display.visibleWindows(u"kvliveupdate"_s, 30000);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(display.pressKey(windows.at(0), u"Return"_s));

    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QByteArray said = program.readAllStandardError();
    // Exit code 77 comes with both German reasons on stderr, and neither file has changed.
    QCOMPARE(program.exitCode(), 77);
    QVERIFY2(said.contains("erfordert Administratorrechte"), said.constData());
    QVERIFY2(said.contains("weil pkexec nicht installiert ist"), said.constData());
    QCOMPARE(machine.readFile(u"sys/var/lib/kvreg/machine.reg"_s), hiveBefore);
    QCOMPARE(machine.readFile(u"app/kvupdate.xml"_s), copyBefore);
}

// The language number stored for the user, and the caption the error box must then carry in that
// language.
void TestKvupdateProcess::captionsStandAlone_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("German") << 1 << u"Fehler"_s;
    QTest::newRow("Slovenian") << 5 << u"Napaka"_s;
}

// The box that says the configuration is bad carries its caption alone, as the desktop shows
// it, with no program name added to it.
void TestKvupdateProcess::captionsStandAlone() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    if (::geteuid() != 0)
        QSKIP("the wizard writes the machine hive: needs root");
    if (!kv::test::haveTool("Xvfb") || !kv::test::haveTool("xdotool"))
        QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
    VirtualDisplay display;
    QVERIFY(!display.name().isEmpty());
    // The configuration the installer named is XML, but names no service. The machine is
    // online through a default route of its own, so the wizard fetches it.
    Machine machine;
    // The private proc and sys files describe eth9 as up, with a route whose destination is
    // 00000000, so the wizard treats the machine as online.
    QVERIFY(machine.writeFile(u"sys/proc/net/route"_s, "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                                                       "eth9\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\n"));
    QVERIFY(machine.writeFile(u"sys/sys/class/net/eth9/operstate"_s, "up\n"));
    QVERIFY(machine.writeFile(u"sys/sys/class/net/eth9/type"_s, "1\n"));
    QVERIFY(machine.writeFile(u"config.xml"_s, "<c><defWSDL> </defWSDL></c>"));
    // httpcfgfile points the wizard at config.xml, whose defWSDL is only a blank.
    QVERIFY(machine.writeFile(u"sys/var/lib/kvreg/machine.reg"_s,
                              "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate]\r\n\"httpcfgfile\"=\"" +
                                  machine.path(u"config.xml"_s).toUtf8() + "\"\r\n\r\n"));
    // The dword is written as seven zeros and one digit, which gives the eight hex digits the
    // format needs only for language numbers 1 to 9.
    QVERIFY(machine.writeFile(u"config/kvreg/user.reg"_s,
                              "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Solwen\\kvLanguage]\r\n\"Language\"=dword:0000000" +
                                  QByteArray::number(language) + "\r\n\r\n"));

    QProcessEnvironment env = machine.environment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, display.name());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(machine.program(), {});
    QVERIFY(program.waitForStarted(10000));

    // The pattern only anchors the start of the name; the next check requires the whole title to
    // equal the caption.
    const QStringList windows = display.visibleWindows(u'^' + caption, 30000);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(display.windowName(windows.at(0)), caption);
    QVERIFY(display.pressKey(windows.at(0), u"Return"_s));
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
}

// The helper records lastupdate and exits 0 only when run as root with PKEXEC_UID set. Without it,
// or as user 65534, it exits 3. A value after the verb makes it exit 2.
void TestKvupdateProcess::helperRunsOnlyAsRootThroughPkexec_data() {
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<QString>("pkexecUid");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("root through pkexec") << false << u"1000"_s << QStringList{u"record-lastupdate"_s} << 0 << true;
    QTest::newRow("root by hand") << false << QString() << QStringList{u"record-lastupdate"_s} << 3 << false;
    QTest::newRow("a user posing as pkexec") << true << u"1000"_s << QStringList{u"record-lastupdate"_s} << 3 << false;
    QTest::newRow("a value besides the verb")
        << false << u"1000"_s << QStringList{u"record-lastupdate"_s, u"45000"_s} << 2 << false;
}

void TestKvupdateProcess::helperRunsOnlyAsRootThroughPkexec() {
    QFETCH(bool, asNobody);
    QFETCH(QString, pkexecUid);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, recorded);
    if (::geteuid() != 0)
        QSKIP("needs root");
    Machine machine;
    machine.writeMachineHive({});
    QProcessEnvironment env = machine.environment();
    // PKEXEC_UID is set only when the row gives one, so in "root by hand" the variable is absent
    // from the helper's environment.
    if (!pkexecUid.isEmpty())
        env.insert(u"PKEXEC_UID"_s, pkexecUid);
    QProcess helper;
    helper.setProcessEnvironment(env);
    if (asNobody)
        helper.start(u"setpriv"_s, QStringList{u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(Nobody),
                                               u"--clear-groups"_s, u"--"_s, machine.helper()} +
                                       arguments);
    else
        helper.start(machine.helper(), arguments);
    QVERIFY(helper.waitForFinished(30000));
    // On a mismatch, the helper's stderr is printed as the failure message.
    QVERIFY2(helper.exitCode() == exitCode, helper.readAllStandardError().constData());
    // lastupdate appears in the hive only in the row that exits 0.
    QCOMPARE(machine.readFile(u"sys/var/lib/kvreg/machine.reg"_s).contains("\"lastupdate\"=hex:"), recorded);
}

QTEST_MAIN(TestKvupdateProcess)
#include "tst_kvupdate_process.moc"
