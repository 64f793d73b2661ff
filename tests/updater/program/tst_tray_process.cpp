// The tray program as real processes on a private machine (KV_SYSROOT, XDG folders, the
// updater installed into the tree) against the update server, with a message centre:
// kvupdate /tray finds the update and hands its alert to the message centre; a second start
// with /alertwindow reaches it, records lastupdate and opens the wizard; kvupdate /quit ends it.
//
// Run by root, the tray opens the wizard in its own process. Run by an ordinary user, it
// opens the wizard as a process of its own through the tree's pkexec: a stand-in
// (tools/pkexec-standin, setuid root) that runs it as root and records every request, or
// refuses it as the user's answer says.

#include "tests/support/machine/ChildProcess.h"
#include "tests/support/machine/PrivateMachine.h"
#include "tests/support/machine/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using kv::test::VirtualDisplay;

namespace {

constexpr int Nobody = 65534;
const QString appKey = u"{6A2F0C3E-81D4-4B7A-9E25-D03C7B1F4A68}"_s;
const QByteArray ownKey = "{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}";
const QByteArray oldVersion = "{1E7B3D90-4C2A-4F58-8B61-2A9D05C3E7F4}";
const QByteArray newVersion = "{8C4A91F2-3B7E-4D06-A5C8-F1E2D93B6A07}";
// The wizard's title, and that of the tray's boxes.
const QString wizardTitle = u"^kvliveupdate$"_s;
// Where the wizard's Continue and Abort buttons sit, from its bottom right corner.
constexpr int continueLeft = 128;
constexpr int abortLeft = 49;
constexpr int buttonsUp = 21;

// Why the tray cannot be run here by an ordinary user on a display; null when it can.
const char* noUsersTray() {
    if (::geteuid() != 0)
        return "needs root to run the tray as another user and its pkexec setuid root";
    if (!kv::test::haveTool("Xvfb") || !kv::test::haveTool("xdotool") || !kv::test::haveTool("setpriv"))
        return "needs Xvfb, xdotool and setpriv (scripts/setup.sh installs them)";
    return nullptr;
}

bool processRuns(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 && QFile::exists(u"/proc/%1"_s.arg(pid));
}

// The updater's machine: brimlet registered with the updater in an older version, the
// update server offering a newer one, the updater and its helper installed into the tree
// by root, and the programs run by root or by the user the machine is handed over to.
struct UpdaterMachine final : kv::test::PrivateMachine {
    QString tree(const QString& relative) const { return path(u"sys/"_s + relative); }
    QString program() const { return tree(u"opt/Tervane/kvupdate/kvupdate"_s); }
    QByteArray machineHive() const { return readFile(u"sys/var/lib/kvreg/machine.reg"_s); }

    // The requests the tree's pkexec took for the wizard: each the user, the process id
    // and the arguments.
    struct Request {
        int uid = -1;
        qint64 pid = 0;
        QStringList arguments;
    };
    QList<Request> wizardRequests() const {
        QList<Request> requests;
        for (const QByteArray& line : readFile(u"sys/var/log/pkexec-standin.log"_s).split('\n')) {
            const QStringList fields = QString::fromUtf8(line).split(u'\t');
            if (fields.size() >= 3 && fields.at(2) == program())
                requests.append({fields.at(0).toInt(), fields.at(1).toLongLong(), fields.mid(3)});
        }
        return requests;
    }

    // Starts the program as the machine's user, or as root.
    void start(QProcess& process, const QString& program, const QStringList& arguments) const {
        process.setProcessEnvironment(env);
        if (user)
            process.start(u"setpriv"_s, QStringList{u"--reuid=%1"_s.arg(*user), u"--regid=%1"_s.arg(*user),
                                                    u"--clear-groups"_s, u"--"_s, program} +
                                            arguments);
        else
            process.start(program, arguments);
    }
    // A later start of the updater, run to its end; its exit code.
    int startAgain(const QStringList& arguments) const {
        QProcess again;
        start(again, program(), arguments);
        return again.waitForFinished(30000) && again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
    }
    // What the tray wrote to its error output so far: its log, and its wizards'.
    const QByteArray& trayLog() {
        said += tray.readAllStandardError();
        return said;
    }

    std::optional<int> user;
    QProcessEnvironment env = environment();
    kv::test::ChildProcess server;
    kv::test::ChildProcess centre;
    kv::test::ChildProcess tray;
    QByteArray said;
};

} // namespace

class TestTrayProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void alertWizardAndQuit();
    void ordinaryUsersTrayOpensTheWizardAsAProcessOfItsOwn();
    void refusedRightsAreToldAndTheTrayGoesOn_data();
    void refusedRightsAreToldAndTheTrayGoesOn();

private:
    // Installs the updater and brimlet, starts the update server and registers brimlet; for
    // an ordinary user also the tree's pkexec, his folders and his language.
    void setUp(UpdaterMachine& machine, std::optional<int> user, int language = 1);
    // Starts the message centre and the tray program, and waits for the tray's update alert;
    // what the message centre took goes to `alerts`.
    void startTrayUntilItsAlert(UpdaterMachine& machine, QByteArray& alerts);
    // All of it for the ordinary user, on the display, in his language; `answer` is his
    // answer to the wizard's authentication dialog, empty when he grants it.
    void startUsersTray(UpdaterMachine& machine, const VirtualDisplay& display, int language,
                        const QByteArray& answer = {});
};

void TestTrayProcess::setUp(UpdaterMachine& machine, std::optional<int> user, int language) {
    machine.user = user;
    for (const char* folder : {"opt/Solwen/brimlet", "opt/Tervane/kvupdate", "usr/bin"})
        QVERIFY(QDir().mkpath(machine.tree(QString::fromLatin1(folder))));
    // The online test reads the routes and interfaces below the system root.
    QVERIFY(machine.makeOnline(machine.env));
    QVERIFY(QFile::copy(QStringLiteral(KVUPDATE_EXE), machine.program()));
    QVERIFY(QFile::copy(QStringLiteral(KVUPDATE_HELPER_EXE),
                        machine.tree(u"opt/Tervane/kvupdate/kvupdate-machine-state"_s)));

    // The maker's repository: brimlet in a newer version.
    QVERIFY(machine.writeFile(u"repo/brimlet/files/readme.txt"_s, "new\n"));
    QVERIFY(machine.writeFile(
        u"repo/brimlet/app.json"_s,
        "{\"aid\": \"2\", \"clsid\": \"" + appKey.toUtf8() + "\", \"title\": \"Solwen brimlet\", \"versions\": [\"" +
            oldVersion + "\", \"" + newVersion +
            "\"], \"groups\": [{\"gid\": 10, \"clsid\": \"{B5D2E7A1-9F43-4C8E-8A06-3E7C1D24F95B}\", "
            "\"title\": \"Program\", \"description\": \"d\", \"required\": true, \"modules\": [{\"dest_folder\": "
            "\"%program%\", \"filename\": \"readme.txt\", \"actions\": [{\"version\": \"" +
            newVersion + "\", \"updatemode\": \"install\", \"fid\": 301, \"file\": \"readme.txt\"}]}]}]}\n"));
    machine.server.start(QStringLiteral(UPDATE_SERVER_EXE), {machine.path(u"repo"_s)});
    QVERIFY(machine.server.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(machine.server.canReadLine(), 10000);
    const QByteArray port = machine.server.readLine().trimmed();
    QVERIFY(!port.isEmpty());

    // As an administrator registers brimlet in its older version.
    QVERIFY(machine.writeFile(
        u"sys/var/lib/kvreg/machine.reg"_s,
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate]\r\n"
        "\"httpcfgfile\"=\"http://127.0.0.1:" +
            port + "/kvupdate.xml\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tervane\\kvupdate\\" + appKey.toUtf8() +
            "]\r\n\"apppath\"=\"" + machine.tree(u"opt/Solwen/brimlet/"_s).toUtf8() + "\"\r\n\"version\"=\"" +
            oldVersion + "\"\r\n\r\n"));
    if (!user)
        return;

    // The tree's pkexec, as the administrator installs the system's: owned by root, setuid.
    const QString pkexec = machine.tree(u"usr/bin/pkexec"_s);
    QVERIFY(QFile::copy(QStringLiteral(PKEXEC_STANDIN_EXE), pkexec));
    QCOMPARE(::chmod(QFile::encodeName(pkexec).constData(), 04755), 0);
    QVERIFY(machine.writeFile(u"config/kvreg/user.reg"_s,
                              "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Solwen\\kvLanguage]\r\n\"Language\"=dword:0000000" +
                                  QByteArray::number(language) + "\r\n\r\n"));
    QVERIFY(machine.handOverTo(*user));
}

void TestTrayProcess::startTrayUntilItsAlert(UpdaterMachine& machine, QByteArray& alerts) {
    machine.start(machine.centre, QStringLiteral(MC_RECEIVER_EXE), {u"SolwenMC"_s});
    QVERIFY(machine.centre.waitForStarted(10000));
    machine.tray.setProcessChannelMode(QProcess::SeparateChannels);
    machine.start(machine.tray, machine.program(), {u"/tray"_s});
    QVERIFY(machine.tray.waitForStarted(10000));

    // The started alert, then after the splash time the update alert, whose click starts the
    // updater again with /alertwindow.
    const QByteArray command = "\"" + machine.program().toUtf8() + "\" /alertwindow";
    QTRY_VERIFY2_WITH_TIMEOUT((alerts += machine.centre.readAllStandardOutput()).contains(command),
                              QByteArray(alerts + machine.trayLog()).constData(), 30000);
    QVERIFY(!machine.machineHive().contains("\"lastupdate\""));
}

void TestTrayProcess::startUsersTray(UpdaterMachine& machine, const VirtualDisplay& display, int language,
                                     const QByteArray& answer) {
    QVERIFY(!display.name().isEmpty());
    setUp(machine, Nobody, language);
    if (QTest::currentTestFailed())
        return;
    if (!answer.isEmpty())
        QVERIFY(machine.writeFile(u"sys/etc/pkexec-standin/answer"_s, "kvupdate " + answer + '\n'));
    machine.env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    machine.env.insert(u"DISPLAY"_s, display.name());
    QByteArray alerts;
    startTrayUntilItsAlert(machine, alerts);
}

void TestTrayProcess::alertWizardAndQuit() {
    if (::geteuid() != 0)
        QSKIP("the opened wizard writes the machine hive: needs root");
    UpdaterMachine machine;
    setUp(machine, std::nullopt);
    if (QTest::currentTestFailed())
        return;
    QByteArray alerts;
    startTrayUntilItsAlert(machine, alerts);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(alerts.contains("Ihr kvliveupdate ist jetzt aktiviert."), alerts.constData());
    QVERIFY2(alerts.contains("Es ist ein Update verfügbar"), alerts.constData());

    QCOMPARE(machine.startAgain({u"/alertwindow"_s}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(machine.machineHive().contains("\"lastupdate\"=hex:"), 10000);
    // The wizard it opened in its own process registers the updater itself first.
    QTRY_VERIFY_WITH_TIMEOUT(machine.machineHive().contains(ownKey), 20000);
    QCOMPARE(machine.tray.state(), QProcess::Running);
    QVERIFY(machine.wizardRequests().isEmpty());

    QCOMPARE(machine.startAgain({u"/QUIT"_s}), 0);
    QVERIFY(machine.tray.waitForFinished(20000));
    QCOMPARE(machine.tray.exitStatus(), QProcess::NormalExit);
    QCOMPARE(machine.tray.exitCode(), 0);
}

// The user's tray opens exactly one wizard, as root through the tree's pkexec, marked as
// opened from the tray; a later request while it runs opens no second one; the wizard
// registers the updater and installs; the tray goes on, and a /quit leaves a running wizard
// alone.
void TestTrayProcess::ordinaryUsersTrayOpensTheWizardAsAProcessOfItsOwn() {
    if (const char* why = noUsersTray())
        QSKIP(why);
    VirtualDisplay display;
    UpdaterMachine machine;
    startUsersTray(machine, display, 1);
    if (QTest::currentTestFailed())
        return;

    // The alert's command, as the user's click runs it.
    QCOMPARE(machine.startAgain({u"/alertwindow"_s}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(machine.machineHive().contains("\"lastupdate\"=hex:"), 10000);
    QStringList windows = display.visibleWindows(wizardTitle, 30000);
    QCOMPARE(windows.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(machine.machineHive().contains(ownKey), 20000);
    QList<UpdaterMachine::Request> requests = machine.wizardRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).uid, Nobody);
    QCOMPARE(requests.at(0).arguments, QStringList{u"/fromtray"_s});
    QVERIFY(processRuns(requests.at(0).pid));

    // A later request while it runs opens no second one.
    QCOMPARE(machine.startAgain({u"/alertwindow"_s}), 0);
    QTRY_VERIFY2_WITH_TIMEOUT(machine.trayLog().contains("the request is left alone"), machine.trayLog().constData(),
                              10000);
    QCOMPARE(machine.wizardRequests().size(), 1);
    QCOMPARE(display.visibleWindows(wizardTitle, 10000), windows);

    // Continue through the pages, as the user does, until brimlet is installed; then close
    // the wizard on its summary page ("Fertig", in the Abort button's place).
    const auto clickUntil = [&](int buttonLeft, const std::function<bool()>& done) {
        for (int tries = 0; tries < 40 && !done(); ++tries) {
            const QStringList shown = display.visibleWindows(wizardTitle, 5000);
            if (shown.size() == 1)
                display.clickFromBottomRight(shown.at(0), buttonLeft, buttonsUp);
            (void)QTest::qWaitFor(done, 1000);
        }
        return done();
    };
    const QByteArray installed = "\"version\"=\"" + newVersion + '"';
    QVERIFY2(clickUntil(continueLeft, [&] { return machine.machineHive().contains(installed); }),
             QByteArray(machine.machineHive() + machine.trayLog()).constData());
    QCOMPARE(machine.readFile(u"sys/opt/Solwen/brimlet/readme.txt"_s), QByteArray("new\n"));
    QVERIFY2(clickUntil(abortLeft, [&] { return machine.trayLog().contains("the wizard ended with exit code 0"); }),
             machine.trayLog().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(requests.at(0).pid), 10000);

    // The tray goes on: a later start opens the next wizard.
    QCOMPARE(machine.tray.state(), QProcess::Running);
    QCOMPARE(machine.startAgain({}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(machine.wizardRequests().size(), 2, 10000);
    windows = display.visibleWindows(wizardTitle, 30000);
    QCOMPARE(windows.size(), 1);
    const qint64 second = machine.wizardRequests().at(1).pid;

    // /quit ends the tray at once and leaves that wizard to its user, who closes it himself.
    QCOMPARE(machine.startAgain({u"/quit"_s}), 0);
    QVERIFY(machine.tray.waitForFinished(20000));
    QCOMPARE(machine.tray.exitStatus(), QProcess::NormalExit);
    QCOMPARE(machine.tray.exitCode(), 0);
    QVERIFY(processRuns(second));
    QCOMPARE(display.visibleWindows(wizardTitle, 10000), windows);
    QVERIFY(display.clickFromBottomRight(windows.at(0), abortLeft, buttonsUp));
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(second), 20000);
}

void TestTrayProcess::refusedRightsAreToldAndTheTrayGoesOn_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("told");
    QTest::newRow("refused, Slovenian") << QByteArray("refuse") << 5
                                        << QByteArray("Posodabljanje nameščenih programov zahteva skrbniške pravice. "
                                                      "Zahteva je bila zavrnjena ali preklicana.");
    QTest::newRow("dismissed, German") << QByteArray("dismiss") << 1
                                       << QByteArray("Die Aktualisierung der installierten Programme erfordert "
                                                     "Administratorrechte. Die Anforderung wurde abgelehnt oder "
                                                     "abgebrochen.");
}

void TestTrayProcess::refusedRightsAreToldAndTheTrayGoesOn() {
    QFETCH(QByteArray, answer);
    QFETCH(int, language);
    QFETCH(QByteArray, told);
    if (const char* why = noUsersTray())
        QSKIP(why);
    VirtualDisplay display;
    UpdaterMachine machine;
    startUsersTray(machine, display, language, answer);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(machine.startAgain({u"/alertwindow"_s}), 0);
    QTRY_VERIFY2_WITH_TIMEOUT(machine.trayLog().contains(told), machine.trayLog().constData(), 20000);
    const QStringList boxes = display.visibleWindows(wizardTitle, 10000);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(display.pressKey(boxes.at(0), u"Return"_s));
    QCOMPARE(machine.wizardRequests().size(), 1);
    QVERIFY(!machine.machineHive().contains(ownKey));

    // The tray goes on: it still answers, and ends on /quit.
    QTRY_VERIFY_WITH_TIMEOUT(display.visibleWindows(wizardTitle, 1000).isEmpty(), 10000);
    QCOMPARE(machine.tray.state(), QProcess::Running);
    QCOMPARE(machine.startAgain({u"/quit"_s}), 0);
    QVERIFY(machine.tray.waitForFinished(20000));
    QCOMPARE(machine.tray.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestTrayProcess)
#include "tst_tray_process.moc"
