/*
 * Tests FileRegistryStore, which keeps the machine hive and the user hive as .reg text files. The
 * tests go through Registry, through the store's own read and modify calls, and through two
 * separate programs: kvreg and the helper. init points KV_SYSROOT and XDG_CONFIG_HOME into a new
 * temporary folder before every test, so machine.reg lies under root/var/lib/kvreg and user.reg
 * under config/kvreg. environment() gives child processes the same two variables. The checks cover
 * file modes, refusing anything but a file, repairing a damaged hive, refusing machine writes to
 * an unprivileged user (run only as root) and concurrent writers watched by a reader that takes no
 * lock.
 */
#include "platform/linux/FileRegistryStore.h"
#include "platform/linux/XdgAutostartEntries.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"
#include "tests/support/files/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;

namespace {

// Paths of the kvreg program and of the test helper, supplied by the build as macros.
const QString Kvreg = QString::fromUtf8(KVREG_PATH);
const QString Helper = QString::fromUtf8(HELPER_PATH);
// The uid the privileged test drops to. It is used for chown of the home folder and for setpriv's
// --reuid and --regid.
constexpr uid_t Nobody = 65534;

using kv::test::readFile;
using kv::test::writeFile;

// Returns only the permission and special bits. The stat result is not checked, so a missing path
// gives 0 from the zeroed struct.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// exitCode stays -1 when the process did not finish or did not exit normally, so any comparison
// with 0 or 2 fails.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 60 s. Output is read only after a normal exit; otherwise the default Run comes back.
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TestFileRegistryStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void hiveFilesAndModes();
    void missingHiveIsEmpty();
    void onlyAFileIsReadAsAHive_data();
    void onlyAFileIsReadAsAHive();
    void damagedHiveIsReadAndWrittenAnewOnce();
    void ordinaryUserMayNotWriteMachineHive();
    void concurrentWritersLoseNothing();

private:
    QProcessEnvironment environment() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileRegistryStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // hivePath in this process follows these variables, as hiveFilesAndModes shows. Every store a
    // test makes after init therefore works inside that test's folder.
    qputenv("KV_SYSROOT", QFile::encodeName(m_dir->filePath(u"root"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(u"config"_s)));
}

QProcessEnvironment TestFileRegistryStore::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KV_SYSROOT"_s, m_dir->filePath(u"root"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"config"_s));
    return env;
}

void TestFileRegistryStore::hiveFilesAndModes() {
    FileRegistryStore store;
    XdgAutostartEntries autostart;
    // Both hives are written through the same store object.
    for (Hive hive : {Hive::LocalMachine, Hive::CurrentUser}) {
        Registry registry(store, autostart, hive);
        QVERIFY(registry.openKey(u"Software\\Solwen\\Solwen brimlet"_s, true).ok());
        QVERIFY(registry.writeInteger(u"Language"_s, 3).ok());
    }
    const QString machine = m_dir->filePath(u"root/var/lib/kvreg/machine.reg"_s);
    const QString user = m_dir->filePath(u"config/kvreg/user.reg"_s);
    QCOMPARE(FileRegistryStore::hivePath(Hive::LocalMachine), machine);
    QCOMPARE(FileRegistryStore::hivePath(Hive::CurrentUser), user);

    // Every user reads the machine's settings; a user's own stay private.
    QCOMPARE(modeOf(machine), mode_t(0644));
    QCOMPARE(modeOf(user), mode_t(0600));
    // The lock file stays next to the hive after writing. The exact two-name list would fail if a
    // temporary file were left behind.
    QVERIFY(QFileInfo::exists(machine + u".lock"_s));
    QCOMPARE(QDir(QFileInfo(machine).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"machine.reg"_s, u"machine.reg.lock"_s})); // no temporary file left behind

    const QByteArray text = readFile(machine);
    // The files use the .reg text format with CRLF line ends, and a DWORD is written as eight hex
    // digits, so 3 becomes 00000003.
    QVERIFY(text.startsWith("Windows Registry Editor Version 5.00\r\n\r\n"));
    QVERIFY(text.contains("[HKEY_LOCAL_MACHINE\\Software\\Solwen\\Solwen brimlet]\r\n\"Language\"=dword:00000003\r\n"));
    QVERIFY(readFile(user).contains("[HKEY_CURRENT_USER\\Software\\Solwen\\Solwen brimlet]\r\n"));
}

void TestFileRegistryStore::missingHiveIsEmpty() {
    FileRegistryStore store;
    const Result<RegistryHive> hive = store.read(Hive::LocalMachine);
    QVERIFY(hive.ok());
    // A missing file reads as an empty hive, not as an error.
    QVERIFY(*hive == RegistryHive());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"root"_s))); // reading creates nothing
    QVERIFY(store.mayWrite(Hive::LocalMachine));             // the folders would be made in our own temporary folder
}

void TestFileRegistryStore::onlyAFileIsReadAsAHive_data() {
    QTest::addColumn<QString>("what");
    // An empty string puts a folder at the hive's path; any other value puts a symlink to that
    // path there. /dev/zero would never run out if it were read.
    QTest::newRow("a folder") << QString();
    QTest::newRow("a link to a device") << u"/dev/zero"_s;
}

// Anything but a regular file at the hive's name is refused before a byte of it is read.
void TestFileRegistryStore::onlyAFileIsReadAsAHive() {
    QFETCH(QString, what);
    const QString user = FileRegistryStore::hivePath(Hive::CurrentUser);
    QVERIFY(what.isEmpty() ? QDir().mkpath(user) : QDir().mkpath(QFileInfo(user).path()) && QFile::link(what, user));
    FileRegistryStore store;
    const Result<RegistryHive> hive = store.read(Hive::CurrentUser);
    QVERIFY(!hive.ok());
    QCOMPARE(hive.error().code, Error::Code::BadFormat);
    QVERIFY2(hive.error().message.endsWith(u" is not a file"_s), qPrintable(hive.error().message));
}

// A hive with one line that cannot be read: everyone reads the rest, and the first write keeps
// the damaged file aside, once, and stores the hive anew with what could be read, so that
// this write and every later one succeed. A change that fails writes and keeps nothing.
void TestFileRegistryStore::damagedHiveIsReadAndWrittenAnewOnce() {
    const QString user = m_dir->filePath(u"config/kvreg/user.reg"_s);
    QVERIFY(QDir().mkpath(QFileInfo(user).path()));
    const QByteArray damaged = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Solwen\\Solwen brimlet]\r\n"
                               "\"Language\"=dword:00000002\r\n\"Transparency\"=dword:1x\r\n"
                               "\"SummaryType\"=dword:00000003\r\n";
    QVERIFY(writeFile(user, damaged));
    // Lists the kept copies of the damaged file, named user-damaged-*.reg, in the hive's folder.
    const auto keptFiles = [&] {
        return QDir(QFileInfo(user).path()).entryList({u"user-damaged-*.reg"_s}, QDir::Files);
    };

    FileRegistryStore store;
    XdgAutostartEntries autostart;
    {
        Registry registry(store, autostart, Hive::CurrentUser);
        // A read-only open reads past the bad line: Language and SummaryType come through,
        // Transparency is dropped.
        QVERIFY(registry.openKeyReadOnly(u"Software\\Solwen\\Solwen brimlet"_s).ok());
        QCOMPARE(registry.readInteger(u"Language"_s).valueOr(0), 2);
        QCOMPARE(registry.readInteger(u"SummaryType"_s).valueOr(0), 3);
        QVERIFY(!registry.valueExists(u"Transparency"_s));
    }
    QCOMPARE(readFile(user), damaged); // reading writes nothing

    // The change edits the hive and then fails. So the file must stay as it was, with no copy kept
    // and no repair recorded.
    const Result<void> failed = store.modify(Hive::CurrentUser, [](RegistryHive& hive) -> Result<void> {
        hive.createKey({u"Half"_s});
        return Error::failed(u"the change gave up"_s);
    });
    QCOMPARE(failed.error().message, u"the change gave up"_s);
    QCOMPARE(readFile(user), damaged);
    QVERIFY(keptFiles().isEmpty());
    QVERIFY(store.takeRepairs().isEmpty());

    Registry registry(store, autostart, Hive::CurrentUser);
    QVERIFY(registry.openKey(u"Software\\Solwen\\Solwen brimlet"_s, false).ok());
    // This first successful write keeps one copy of the damaged file and rewrites the hive with
    // what could be read.
    QVERIFY(registry.writeInteger(u"Language"_s, 3).ok());
    QCOMPARE(keptFiles().size(), 1);
    const QString kept = QFileInfo(user).path() + u'/' + keptFiles().at(0);
    QCOMPARE(readFile(kept), damaged);
    // The kept copy is made private, with the same 0600 mode as the user hive.
    QCOMPARE(modeOf(kept), mode_t(0600));
    // takeRepairs hands over the recorded repairs once; the later call at the end of this test
    // returns an empty list.
    const QStringList repairs = store.takeRepairs();
    QCOMPARE(repairs.size(), 1);
    QVERIFY2(repairs.at(0).startsWith(user + u" line 5: "_s) && repairs.at(0).contains(kept),
             qPrintable(repairs.at(0)));

    // The rewritten file parses without error, so later writes find nothing to repair.
    const Result<RegistryHive> written = RegFile::parse(readFile(user), u"HKEY_CURRENT_USER"_s);
    QVERIFY2(written.ok(), qPrintable(written.ok() ? QString() : written.error().message));
    QVERIFY(registry.writeInteger(u"SummaryType"_s, 4).ok());
    QCOMPARE(registry.readInteger(u"Language"_s).valueOr(0), 3);
    QCOMPARE(registry.readInteger(u"SummaryType"_s).valueOr(0), 4);
    // The second write keeps no further copy.
    QCOMPARE(keptFiles().size(), 1);
    QVERIFY(store.takeRepairs().isEmpty());
}

void TestFileRegistryStore::ordinaryUserMayNotWriteMachineHive() {
    if (::geteuid() != 0)
        QSKIP("needs root to run kvreg as another user");
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty())
        QSKIP("setpriv is missing");

    // A root-owned system root, a home of the unprivileged user, and kvreg where that user
    // may run it (the build folder need not be readable for it).
    const QString base = m_dir->path();
    // Others may read and enter the base folder, but not write to it, so the unprivileged user can
    // reach kvreg and its home folder.
    QVERIFY(QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString kvreg = m_dir->filePath(u"kvreg"_s);
    QVERIFY(QFile::copy(Kvreg, kvreg));
    QVERIFY(QFile::setPermissions(kvreg, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                             QFile::ReadGroup | QFile::ExeGroup));
    const QString home = m_dir->filePath(u"home"_s);
    QVERIFY(QDir().mkpath(home));
    QCOMPARE(::chown(QFile::encodeName(home).constData(), Nobody, Nobody), 0);

    // The administrator configures the machine.
    const QString key = u"HKLM\\Software\\Solwen\\Solwen brimlet"_s;
    const QProcessEnvironment rootEnv = environment();
    // Run as root with the test's environment, this set writes the machine hive that the
    // unprivileged runs then read.
    QCOMPARE(run(Kvreg, {u"set"_s, key, u"MonitorConnectionName"_s, u"--string"_s, u"eth0"_s}, rootEnv).exitCode, 0);
    const QString machine = m_dir->filePath(u"root/var/lib/kvreg/machine.reg"_s);
    const QByteArray configured = readFile(machine);

    QProcessEnvironment env = environment();
    // A home folder of its own, so the unprivileged user's hive goes to a folder that user owns.
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    const auto asNobody = [&](const QStringList& args) {
        return run(setpriv,
                   QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"--"_s, kvreg} + args,
                   env);
    };

    const Run read = asNobody({u"get"_s, key, u"MonitorConnectionName"_s});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, u"eth0\n"_s);

    // Changing a value, adding one, making a key, deleting a value or a key, and writing the
    // autostart Run key must each exit with 2 and a message about write access.
    const QList<QStringList> refused = {
        {u"set"_s, key, u"MonitorConnectionName"_s, u"--string"_s, u"ppp0"_s},
        {u"set"_s, key, u"test"_s, u"--dword"_s, u"1"_s},
        {u"set"_s, u"HKLM\\Software\\New"_s, u"x"_s, u"--dword"_s, u"1"_s},
        {u"delete"_s, key, u"MonitorConnectionName"_s},
        {u"delete-key"_s, key},
        {u"set"_s, u"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"_s, u"start"_s, u"--string"_s, u"x"_s},
    };
    for (const QStringList& args : refused) {
        const Run denied = asNobody(args);
        QVERIFY2(denied.exitCode == 2, qPrintable(args.join(u' ') + u" -> "_s + denied.err));
        QVERIFY2(denied.err.contains(u"write access"_s), qPrintable(denied.err));
    }
    QCOMPARE(readFile(machine), configured);
    // The refused Run write must not have made an autostart folder under the system root either.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"root/etc/xdg/autostart"_s)));

    // A damaged machine hive reads the same way for everyone, and only those who may write
    // it write it anew.
    const QByteArray damaged = configured + "\"Broken\"=dword:\r\n";
    QVERIFY(writeFile(machine, damaged));
    QCOMPARE(asNobody({u"get"_s, key, u"MonitorConnectionName"_s}).out, u"eth0\n"_s);
    // The unprivileged write is refused without writing or keeping anything. A root write
    // afterwards keeps one machine-damaged-* copy and leaves a hive that parses.
    QCOMPARE(asNobody({u"set"_s, key, u"x"_s, u"--dword"_s, u"1"_s}).exitCode, 2);
    QCOMPARE(readFile(machine), damaged);
    QCOMPARE(QDir(QFileInfo(machine).path()).entryList({u"machine-damaged-*"_s}).size(), 0);
    QCOMPARE(run(Kvreg, {u"set"_s, key, u"x"_s, u"--dword"_s, u"1"_s}, rootEnv).exitCode, 0);
    QCOMPARE(QDir(QFileInfo(machine).path()).entryList({u"machine-damaged-*"_s}).size(), 1);
    QVERIFY(RegFile::parse(readFile(machine), u"HKEY_LOCAL_MACHINE"_s).ok());
    // Puts the undamaged hive back for the checks that follow.
    QVERIFY(writeFile(machine, configured));

    // Also where the hive's folder does not exist yet.
    QVERIFY(QDir(m_dir->filePath(u"root/var/lib/kvreg"_s)).removeRecursively());
    // Even with its folder gone, a refused write must not create the folder.
    QCOMPARE(asNobody({u"set"_s, key, u"x"_s, u"--dword"_s, u"1"_s}).exitCode, 2);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"root/var/lib/kvreg"_s)));

    // The user's own hive works.
    QCOMPARE(
        asNobody({u"set"_s, u"HKCU\\Software\\Solwen\\Solwen brimlet"_s, u"Language"_s, u"--dword"_s, u"2"_s}).exitCode,
        0);
    const Run own = asNobody({u"get"_s, u"HKCU\\Software\\Solwen\\Solwen brimlet"_s, u"Language"_s});
    QCOMPARE(own.exitCode, 0);
    QCOMPARE(own.out, u"2\n"_s);
    // The user hive belongs to the unprivileged uid, not to root.
    QCOMPARE(QFileInfo(home + u"/.config/kvreg/user.reg"_s).ownerId(), Nobody);
}

void TestFileRegistryStore::concurrentWritersLoseNothing() {
    // Two writers, each writing its own 300 values one at a time into the same key, and a
    // reader that parses the hive file in a loop without any lock: every value arrives
    // and every read sees a whole hive.
    const QProcessEnvironment env = environment();
    const QString machine = m_dir->filePath(u"root/var/lib/kvreg/machine.reg"_s);
    const QString stop = m_dir->filePath(u"writers done"_s);
    QProcess reader, first, second;
    for (QProcess* p : {&reader, &first, &second})
        p->setProcessEnvironment(env);
    // The reader starts first so it is parsing while both writers run.
    reader.start(Helper, {u"read-loop"_s, machine, u"HKEY_LOCAL_MACHINE"_s, stop});
    first.start(Helper, {u"write-many"_s, u"HKLM"_s, u"a"_s, u"300"_s});
    second.start(Helper, {u"write-many"_s, u"HKLM"_s, u"b"_s, u"300"_s});
    const auto succeeded = [](QProcess& p) {
        return p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // Each writer gets up to 90 s before the stop file is made. That way the reader is always
    // stopped, and the writers' result is checked only after the reader is done.
    const bool writersOk = succeeded(first) && succeeded(second);
    // Creating the stop file makes the reader do one last read and then exit.
    QVERIFY(QFile(stop).open(QIODevice::WriteOnly));
    QVERIFY2(succeeded(reader), reader.readAllStandardError().constData());
    QVERIFY2(writersOk, QByteArray(first.readAllStandardError() + second.readAllStandardError()).constData());
    // The reader prints its read count, and a count above 0 shows it actually parsed the file.
    QVERIFY(QString::fromUtf8(reader.readAllStandardOutput()).trimmed().toLongLong() > 0);

    FileRegistryStore store;
    XdgAutostartEntries autostart;
    Registry registry(store, autostart, Hive::LocalMachine);
    QVERIFY(registry.openKeyReadOnly(u"Software\\Concurrency"_s).ok());
    // 600 is 300 "a" values plus 300 "b" values, so no write was lost to the other writer.
    QCOMPARE(registry.valueNames()->size(), 600);
    for (int i = 0; i < 300; ++i) {
        QCOMPARE(*registry.readInteger(u"a"_s + QString::number(i)), i);
        QCOMPARE(*registry.readInteger(u"b"_s + QString::number(i)), i);
    }
}

QTEST_GUILESS_MAIN(TestFileRegistryStore)
#include "tst_fileregistrystore.moc"
