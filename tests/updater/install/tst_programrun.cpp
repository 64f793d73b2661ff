/*
 * Tests three updater routines against fake platform services, whose records of what they were
 * asked are compared. execCommandLine and ExecAndWait build a quoted command line and split the
 * parameters into the arguments handed to the process runner. ShutdownWindows maps exit flags to a
 * shutdown action. runSignedProgram asks the signature check about a file before starting it.
 */
#include "platform/fake/FakeCodeSignatureCheck.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeSystemShutdown.h"
#include "updater_app/core/install/ExecAndWait.h"
#include "updater_app/core/install/ShutdownWindows.h"
#include "updater_app/core/install/SignedProgramRun.h"

#include <QTest>

using kv::fake::FakeCodeSignatureCheck;
using kv::fake::FakeProcessRunner;
using kv::fake::FakeSystemShutdown;
using Action = kv::platform::SystemShutdown::Action;
using namespace kv::updater;

// Lets Action be used as a QTest data column.
Q_DECLARE_METATYPE(Action)

// The updater's own routines over the platform's services: the command line of a start,
// the restart request, and update mode 5's rule that only a verified program runs.
class TestProgramRun final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void execAndWait_data();
    void execAndWait();
    void programThatCannotStart();
    void shutdownWindows_data();
    void shutdownWindows();
    void signedProgram_data();
    void signedProgram();
};

// The command line is the quoted file name, a blank, then the parameters verbatim, so empty
// parameters still leave a trailing blank. The runner gets the file name apart from the arguments.
// The arguments are the parameters split at blanks, with double quotes grouping words and being
// dropped, and backslash-quote giving a literal quote.
void TestProgramRun::execAndWait_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("started");

    const QString spaced = QStringLiteral("/opt/Tervane/My App/setup tool");
    QTest::newRow("blanks in the file name") << spaced << "/silent" << QStringLiteral("\"%1\" /silent").arg(spaced)
                                             << QStringList{QStringLiteral("/silent")} << true;
    QTest::newRow("empty parameters end in a blank")
        << spaced << "" << QStringLiteral("\"%1\" ").arg(spaced) << QStringList{} << true;
    QTest::newRow("quoted parameters group words")
        << "/opt/a/setup"
        << R"(/dir "C:\Program Files\x" a\"b)"
        << R"("/opt/a/setup" /dir "C:\Program Files\x" a\"b)"
        << QStringList{QStringLiteral("/dir"), QStringLiteral("C:\\Program Files\\x"), QStringLiteral("a\"b")} << true;
    // Shell characters are split like any word and reach the runner unchanged.
    QTest::newRow("shell syntax is a word like any other")
        << "/opt/a/setup"
        << "$(reboot); `id` | x"
        << "\"/opt/a/setup\" $(reboot); `id` | x"
        << QStringList{QStringLiteral("$(reboot);"), QStringLiteral("`id`"), QStringLiteral("|"), QStringLiteral("x")}
        << true;
    // A quote in the file name would end the quoted part early. ExecAndWait therefore starts
    // nothing, though execCommandLine still builds the string.
    QTest::newRow("a quote in the file name starts nothing") << "/opt/a/set\" -x \"up"
                                                             << ""
                                                             << "\"/opt/a/set\" -x \"up\" " << QStringList{} << false;
}

void TestProgramRun::execAndWait() {
    QFETCH(QString, fileName);
    QFETCH(QString, parameters);
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    QFETCH(bool, started);

    QCOMPARE(execCommandLine(fileName, parameters), commandLine);
    FakeProcessRunner runner;
    // Each recorded run is the file, the arguments and a flag that is false for ExecAndWait.
    QCOMPARE(ExecAndWait(runner, fileName, parameters, static_cast<quint16>(ShowCommand::Normal)), started);
    if (started)
        QCOMPARE(runner.runs(), (QList<FakeProcessRunner::Run>{{fileName, arguments, false}}));
    else
        QVERIFY(runner.runs().isEmpty());
}

// A program that cannot be started gives false; one that ran gives true whatever its
// exit code.
void TestProgramRun::programThatCannotStart() {
    FakeProcessRunner runner;
    // A nonzero exit code still counts as a successful start.
    runner.setExitCode(3);
    QVERIFY(ExecAndWait(runner, QStringLiteral("/opt/a/setup"), QString(), 1));
    // The runner now refuses to start anything.
    runner.setFailing(true);
    QVERIFY(!ExecAndWait(runner, QStringLiteral("/opt/a/missing"), QString(), 1));
}

// Reboot flags give Reboot with or without a force flag; shutdown and power off both give
// PowerOff.
void TestProgramRun::shutdownWindows_data() {
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<Action>("action");

    QTest::newRow("restart of the summary page (reboot, force if hung)")
        << quint32{ExitReboot | ExitForceIfHung} << Action::Reboot;
    QTest::newRow("reboot forced") << quint32{ExitReboot | ExitForce} << Action::Reboot;
    QTest::newRow("shut down") << quint32{ExitShutdown} << Action::PowerOff;
    QTest::newRow("power off") << quint32{ExitPowerOff} << Action::PowerOff;
    QTest::newRow("log off") << quint32{ExitLogOff} << Action::LogOff;
}

void TestProgramRun::shutdownWindows() {
    QFETCH(quint32, flags);
    QFETCH(Action, action);

    FakeSystemShutdown shutdown;
    // A refused request gives false but is still recorded, hence the same action twice.
    QVERIFY(ShutdownWindows(shutdown, flags));
    shutdown.setRefusing(true);
    QVERIFY(!ShutdownWindows(shutdown, flags));
    QCOMPARE(shutdown.requested(), (QList<Action>{action, action}));
}

void TestProgramRun::signedProgram_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("startFails");
    QTest::addColumn<bool>("ran");

    QTest::newRow("verified program runs") << true << false << true;
    QTest::newRow("unverified program never starts") << false << false << false;
    QTest::newRow("verified program that cannot start") << true << true << false;
}

void TestProgramRun::signedProgram() {
    QFETCH(bool, trusted);
    QFETCH(bool, startFails);
    QFETCH(bool, ran);

    // Only this path is trusted when trusted is set.
    const QString target = QStringLiteral("/opt/Tervane/app/update.run");
    FakeCodeSignatureCheck signatures;
    if (trusted)
        signatures.trust(target);
    FakeProcessRunner runner;
    runner.setFailing(startFails);
    const auto result = runSignedProgram(signatures, runner, target);
    QCOMPARE(result.ok(), ran);
    // The signature is checked exactly once in every row, even when the start then fails.
    QCOMPARE(signatures.checked(), QStringList{target});
    if (trusted)
        QCOMPARE(runner.runs(), (QList<FakeProcessRunner::Run>{{target, {}, true}}));
    else
        QVERIFY(runner.runs().isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramRun)
#include "tst_programrun.moc"
