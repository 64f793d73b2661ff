/*
 * Checks machine-wide RunOnce values, held as XDG autostart entry files below a private root, both
 * through RunOnceRunner in this process and through the built kvupdate-runonce program, which
 * inherits that root from the environment. init gives each test its own temporary root and
 * configuration folder. addValues then stores three shell scripts as values; their shared log file
 * shows the order they ran in, how often each ran and whether its value was already gone. A
 * further test sends an update through InstallEngine onto an immutable program, whose replacement
 * is then done by kvupdate-runonce. The last test checks the service unit with systemd-analyze.
 */
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/AttributeLockedFiles.h"
#include "platform/linux/SpawnProcessRunner.h"
#include "platform/linux/XdgAutostartEntries.h"
#include "platform/registry/Registry.h"
#include "tests/support/files/TestFiles.h"
#include "tests/updater/doubles/InstallDocuments.h"
#include "tests/updater/doubles/InstallFakes.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/install/InstallEngine.h"
#include "updater_app/core/install/NewFileMode.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/runonce/RunOnceRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::platform;
using namespace kv::updater;
using namespace Qt::StringLiterals;

// The machine-wide RunOnce values at the next start of the system, on a private root: each
// runs once, its value is gone before it runs, and one that fails keeps none of the others
// from running.
class TestRunOnce final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void eachValueRunsOnceAndIsGoneFirst();
    void theProgramRunsThemAtStart();
    void lockedProgramStaysAProgram();
    void unitIsAccepted();

private:
    QString script(const QString& name, const QString& body);
    void addValues();
    QString log() const;

    // Recreated by init before each test, so every test starts with empty folders and no log. The
    // old directory and its contents are removed when it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    XdgAutostartEntries m_entries;
};

void TestRunOnce::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set in this process's environment, so programs started with QProcess inherit it and look
    // below the same root and configuration folder as this process.
    qputenv("KV_SYSROOT", QFile::encodeName(m_dir->filePath(u"root"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(u"config"_s)));
}

// Writes an executable shell script into the temporary folder and returns its path. It returns an
// empty string when the file cannot be opened, which addValues checks for. A subfolder in the name
// must already exist.
QString TestRunOnce::script(const QString& name, const QString& body) {
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body.toUtf8() + '\n');
    file.close();
    // Owner-only read, write and execute. The scripts are started directly, so without ExeOwner
    // they could not run.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The text the scripts appended to the shared log. It is empty when none has run yet, because the
// file then does not exist.
QString TestRunOnce::log() const {
    QFile file(m_dir->filePath(u"log"_s));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestRunOnce::addValues() {
    const QString logPath = m_dir->filePath(u"log"_s);
    // The file that holds the value kvupdate_1. The first script tests for it to tell whether the
    // value was removed before the script was started.
    const QString entry =
        XdgAutostartEntries::folder(Hive::LocalMachine, AutostartEntries::Kind::RunOnce) + u'/' +
        XdgAutostartEntries::entryFileName(Hive::LocalMachine, AutostartEntries::Kind::RunOnce, u"kvupdate_1"_s);
    // The first looks for its own value while it runs; the second fails; the third, in a
    // folder with a blank, only reports.
    const QString first =
        script(u"first.sh"_s, u"if [ -e '%1' ]; then echo 'first: value present' >> '%2'; else echo 'first: value "
                              "gone' >> '%2'; fi"_s.arg(entry, logPath));
    const QString second = script(u"second.sh"_s, u"echo 'second: failing' >> '%1'; exit 3"_s.arg(logPath));
    // A path with a blank, which the quotes added around each value below must carry through as
    // one program path.
    QDir().mkpath(m_dir->filePath(u"with blank"_s));
    const QString third = script(u"with blank/third.sh"_s, u"echo 'third: ran' >> '%1'"_s.arg(logPath));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty());
    // The expected log has the three in the order of their names, kvupdate_1 to kvupdate_3.
    QVERIFY(
        m_entries.set(Hive::LocalMachine, AutostartEntries::Kind::RunOnce, u"kvupdate_1"_s, u'"' + first + u'"').ok());
    QVERIFY(
        m_entries.set(Hive::LocalMachine, AutostartEntries::Kind::RunOnce, u"kvupdate_2"_s, u'"' + second + u'"').ok());
    QVERIFY(
        m_entries.set(Hive::LocalMachine, AutostartEntries::Kind::RunOnce, u"kvupdate_3"_s, u'"' + third + u'"').ok());
    // Never in the desktop's autostart folder, where a login would meet it.
    QVERIFY(QDir(XdgAutostartEntries::folder(Hive::LocalMachine)).isEmpty(QDir::Files));
}

void TestRunOnce::eachValueRunsOnceAndIsGoneFirst() {
    addValues();
    SpawnProcessRunner spawner;
    RunOnceRunner runner(m_entries, spawner);
    // One outcome per value. The second brings back exit code 3 together with an error text, and
    // the third still runs after it.
    const QList<RunOnceRunner::Outcome> outcomes = runner.runAll();
    QCOMPARE(outcomes.size(), 3);
    QVERIFY(outcomes[0].error.isEmpty());
    QCOMPARE(outcomes[1].exitCode, 3);
    QVERIFY(!outcomes[1].error.isEmpty());
    QVERIFY(outcomes[2].error.isEmpty());
    QCOMPARE(log(), u"first: value gone\nsecond: failing\nthird: ran\n"_s);
    QVERIFY(m_entries.list(Hive::LocalMachine, AutostartEntries::Kind::RunOnce)->isEmpty());

    // A second pass finds no values left, returns nothing and adds nothing to the log, so each
    // script ran exactly once.
    QVERIFY(runner.runAll().isEmpty());
    QCOMPARE(log(), u"first: value gone\nsecond: failing\nthird: ran\n"_s);
}

void TestRunOnce::theProgramRunsThemAtStart() {
    addValues();
    QProcess program;
    // The built program, started without arguments, inherits KV_SYSROOT and XDG_CONFIG_HOME from
    // init and so finds the same values.
    program.start(QStringLiteral(KVUPDATE_RUNONCE_EXE), {});
    QVERIFY(program.waitForFinished(30000));
    // The exit code is 0 although kvupdate_2 failed; that failure only shows on its error output.
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(log(), u"first: value gone\nsecond: failing\nthird: ran\n"_s);
    QVERIFY(program.readAllStandardError().contains("kvupdate_2: ended with exit code 3"));
    QVERIFY(m_entries.list(Hive::LocalMachine, AutostartEntries::Kind::RunOnce)->isEmpty());
}

// A program that cannot be replaced now (immutable, as chattr makes it; needs root and a file
// system with inode flags) is replaced at the next start by kvupdate-runonce and starts
// afterwards: the new file carries the old one's mode through the script.
void TestRunOnce::lockedProgramStaysAProgram() {
    // With paths given, findExecutable searches only these system folders, not PATH.
    const QString chattr = QStandardPaths::findExecutable(u"chattr"_s, {u"/usr/bin"_s, u"/bin"_s, u"/sbin"_s});
    if (chattr.isEmpty())
        QSKIP("chattr is missing");
    const QString root = m_dir->filePath(u"root"_s);
    fake::FakePlatform fake;
    fake.folders().setRoot(root);
    fake.clock().set(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // Autostart values are kept as XDG entry files, the same kind m_entries reads, so the final
    // check sees what the install left for the next start.
    fake.platform().setLockedFiles(std::make_unique<AttributeLockedFiles>());
    fake.platform().setAutostart(std::make_unique<XdgAutostartEntries>());
    QVERIFY(QDir().mkpath(fake.folders().programDir()));
    DirectMachineStateWriter writer(fake.platform(), fake.folders().programDir());
    T_dm dm(fake.platform(), writer);
    dm.DataModuleCreate();

    const QString app = root + u"/opt/app"_s;
    const QString program = app + u"/tool"_s;
    QVERIFY(kv::test::writeFile(program, "#!/bin/sh\necho old\n"));
    QVERIFY(QFile::setPermissions(program, permissionsOfMode(0755)));
    // The +i flag makes the file immutable. Setting it fails without root or on a file system
    // without inode flags, and the test is then skipped rather than failed.
    if (QProcess::execute(chattr, {u"+i"_s, program}) != 0)
        QSKIP("cannot make a file immutable here (needs root and inode flags)");
    // Clears the flag on every way out of the test, failures included, since an immutable file
    // could not be deleted with the temporary folder.
    auto unlock = qScopeGuard([&] { QProcess::execute(chattr, {u"-i"_s, program}); });
    {
        Registry registry(fake.platform(), Hive::LocalMachine);
        // Registers application {A1} with the program folder, with a trailing slash, as its
        // apppath. This happens in its own block, so the Registry object is gone before the
        // install starts.
        QVERIFY(registry.openKey(keys::machineKey + u"{A1}"_s, true).ok());
        QVERIFY(registry.writeString(keys::apppath, app + u'/').ok());
    }
    using namespace kv::updater::test;
    dm.UpdateInfoLists() = {
        document(u"{A1}"_s, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(u"%program%"_s, u"tool"_s, action(u"{V1}"_s, u"1"_s, 3))))};
    FakeFileNames service;
    MemoryFileSource source;
    // A new download is 0644 as it arrives; the script must not let it take the program's place so.
    source.files.insert(u"module3.bin"_s, "#!/bin/sh\necho new\n");
    RecordingHost host;
    InstallEngine engine(fake.platform(), dm, service, source, host);
    // The engine cannot replace the immutable program now. It reports that a restart is needed and
    // leaves the old content in place, as the next two checks show.
    const Result<InstallSummary> summary = engine.RunUpdate(100);
    QVERIFY2(summary.ok(), summary ? "" : qPrintable(summary.error().message));
    QVERIFY(summary->restartNeeded);
    QCOMPARE(kv::test::readFile(program), QByteArray("#!/bin/sh\necho old\n"));

    QProcess runonce;
    runonce.start(QStringLiteral(KVUPDATE_RUNONCE_EXE), {});
    QVERIFY(runonce.waitForFinished(30000));
    QVERIFY2(runonce.exitCode() == 0, runonce.readAllStandardError().constData());
    QCOMPARE(kv::test::readFile(program), QByteArray("#!/bin/sh\necho new\n"));
    // The mask keeps Qt's owner, group and other bits and drops the User bits, which depend on who
    // runs the test. For 0755 that leaves ReadOwner, WriteOwner, ExeOwner, ReadGroup, ExeGroup,
    // ReadOther and ExeOther.
    QCOMPARE(QFileInfo(program).permissions() & 0x7077, permissionsOfMode(0755));
    QProcess started;
    started.start(program, {});
    QVERIFY(started.waitForFinished(10000));
    QCOMPARE(started.readAllStandardOutput(), QByteArray("new\n"));
    // kvupdate-runonce also removed the value the install left for it.
    QVERIFY(m_entries.list(Hive::LocalMachine, AutostartEntries::Kind::RunOnce)->isEmpty());
}

void TestRunOnce::unitIsAccepted() {
    const QString analyze = QStandardPaths::findExecutable(u"systemd-analyze"_s);
    if (analyze.isEmpty())
        QSKIP("systemd-analyze is missing");
    QFile unit(QStringLiteral(KVUPDATE_RUNONCE_UNIT));
    QVERIFY(unit.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(unit.readAll());
    QVERIFY(text.contains(u"Type=oneshot"_s));
    QVERIFY(text.contains(u"WantedBy=multi-user.target"_s));
    // Verified as installed, with the program where the built one is.
    text.replace(QRegularExpression(u"ExecStart=\\S+"_s), u"ExecStart="_s + QStringLiteral(KVUPDATE_RUNONCE_EXE));
    // The edited unit is written to a copy under the installed name in the temporary folder; the
    // shipped unit file stays unchanged.
    const QString copy = m_dir->filePath(u"kvupdate-runonce.service"_s);
    QFile out(copy);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QProcess verify;
    verify.start(analyze, {u"verify"_s, copy});
    QVERIFY(verify.waitForFinished(60000));
    const QByteArray messages = verify.readAllStandardError() + verify.readAllStandardOutput();
    // Both output channels go into the failure message, since systemd-analyze may report on
    // either.
    QVERIFY2(verify.exitCode() == 0, messages.constData());
}

QTEST_GUILESS_MAIN(TestRunOnce)
#include "tst_runonce.moc"
