// The installation as an administrator runs it (cmake --install): into a package's DESTDIR
// tree, every file with its mode and owner, nothing else, the session folder's sharing,
// brimlet's entry with the updater, the desktop entries, the unit and the polkit policy
// against their validators; and onto a private root, the installed programs started from
// there: brimlet shows its window to root and to an ordinary user of the group users, and
// the wizard lists brimlet.

#include "tests/support/files/TestFiles.h"
#include "tests/support/machine/ChildProcess.h"
#include "tests/support/machine/PrivateMachine.h"
#include "tests/support/machine/VirtualDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Nobody = 65534;
const QString BrimletEntry = u"HKLM\\SOFTWARE\\Tervane\\kvupdate\\{6A2F0C3E-81D4-4B7A-9E25-D03C7B1F4A68}"_s;
const QString BrimletProgram = QStringLiteral(KV_BRIMLET_DIR "/brimlet");
const QString UpdaterProgram = QStringLiteral(KV_UPDATER_DIR "/kvupdate");
const QString SessionFolder = u"/var/lib/Solwen/Solwen brimlet/db"_s;
const QList<int> IconSizes{16, 22, 24, 32, 48, 64, 128, 256};

struct Run {
    int exitCode = -1;
    QByteArray said;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {-1, "did not end: " + process.readAll()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

// cmake --install of this build into the tree; onto a private root, the programs will run on
// it (KV_SYSROOT names it too). The component leaves the build's install_manifest.txt, the
// record of a real installation, alone.
Run install(const QString& tree, const QString& prefix, const QString& runRoot) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DESTDIR"_s, tree);
    env.remove(u"KV_SYSROOT"_s);
    if (!runRoot.isEmpty())
        env.insert(u"KV_SYSROOT"_s, runRoot);
    return run(QStringLiteral(KV_CMAKE),
               {u"--install"_s, QStringLiteral(KV_BUILD_DIR), u"--component"_s, u"kvsuite"_s, u"--prefix"_s, prefix},
               env);
}

// A value of the machine hive below the root, read as the programs read it.
QString machineValue(const QString& root, const QString& key, const QString& name) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KV_SYSROOT"_s, root);
    const Run got = run(QStringLiteral(KVREG_EXE), {u"get"_s, key, name}, env);
    if (got.exitCode != 0 || !got.said.endsWith('\n'))
        return u"<missing: "_s + QString::fromUtf8(got.said);
    return QString::fromUtf8(got.said.chopped(1));
}

bool setMachineValue(const QString& root, const QString& key, const QString& name, const QString& value) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KV_SYSROOT"_s, root);
    return run(QStringLiteral(KVREG_EXE), {u"set"_s, key, name, u"--string"_s, value}, env).exitCode == 0;
}

gid_t usersGroup() {
    const group* users = ::getgrnam("users");
    return users ? users->gr_gid : gid_t(-1);
}

enum class Kind { File, Folder, Link };

// One item the installation leaves below the tree: its kind, mode (set bits included) and
// group (root owns them all); a link has its target in place of a mode.
struct Item {
    QString path;
    Kind kind;
    int mode;
    bool usersGroup = false;
    QString linkTarget = {};
};

} // namespace

Q_DECLARE_METATYPE(Item)

namespace {

// Everything an installation with the prefix /usr puts below its tree.
QList<Item> expectedItems() {
    QList<Item> items{
        {u"" KV_BRIMLET_DIR "/brimlet"_s, Kind::File, 0755},
        {u"" KV_UPDATER_DIR "/kvupdate"_s, Kind::File, 0755},
        {u"" KV_UPDATER_DIR "/kvupdate-machine-state"_s, Kind::File, 0755},
        {u"" KV_UPDATER_DIR "/kvupdate-runonce"_s, Kind::File, 0755},
        {u"/usr/share/polkit-1/actions/com.tervane.kvupdate.policy"_s, Kind::File, 0644},
        {u"/etc/systemd/system/kvupdate-runonce.service"_s, Kind::File, 0644},
        {u"/etc/systemd/system/multi-user.target.wants/kvupdate-runonce.service"_s, Kind::Link, 0, false,
         u"/etc/systemd/system/kvupdate-runonce.service"_s},
        {u"/usr/share/applications/com.solwen.brimlet.desktop"_s, Kind::File, 0644},
        {u"/usr/share/applications/com.tervane.kvupdate.desktop"_s, Kind::File, 0644},
        {u"/etc/xdg/autostart/com.tervane.kvupdate.tray.desktop"_s, Kind::File, 0644},
        {u"/var/lib/kvreg/machine.reg"_s, Kind::File, 0644},
        {u"/var/lib/Solwen"_s, Kind::Folder, 0755},
        {u"/var/lib/Solwen/Solwen brimlet"_s, Kind::Folder, 0755},
        {SessionFolder, Kind::Folder, 03775, true},
        {u"/usr/local/lib/kvupdate"_s, Kind::Folder, 0755},
        {u"/usr/local/lib/kvupdate/system"_s, Kind::Folder, 0755},
        {u"/usr/local/share/kvupdate"_s, Kind::Folder, 0755},
        {u"/usr/local/share/kvupdate/windows"_s, Kind::Folder, 0755},
    };
    for (const int size : IconSizes) {
        for (const char* name : {"com.solwen.brimlet", "com.tervane.kvupdate"})
            items.append({u"/usr/share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(QLatin1StringView(name)),
                          Kind::File, 0644});
    }
    return items;
}

// The machine hive's lock, beside it, is the registry's own; the installation only wrote
// through it.
bool isRegistryLock(const QString& path) {
    return path.startsWith(u"/var/lib/kvreg/"_s) && path != u"/var/lib/kvreg/machine.reg"_s;
}

// How much a picture holds: a blank or single-coloured window has one or two colours.
int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// A private machine that the installation went onto: its system root sys/ holds the
// programs, and shows the kernel's views of the host's network, or a network of its own.
class InstalledMachine final : public kv::test::PrivateMachine {
public:
    enum class Network { Host, Own };
    explicit InstalledMachine(Network network = Network::Host) {
        if (network == Network::Host) {
            QFile::link(u"/proc"_s, path(u"sys/proc"_s));
            QFile::link(u"/sys"_s, path(u"sys/sys"_s));
        }
        installed = install(sysRoot(), u"/usr/local"_s, sysRoot());
    }

    QString sysRoot() const { return path(u"sys"_s); }
    QString program(const QString& absolute) const { return sysRoot() + absolute; }

    Run installed;
};

// The X windows a program with this process id shows, once one shows.
QStringList windowsOf(const kv::test::VirtualDisplay& display, qint64 pid, int timeoutMs) {
    QProcess search;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display.name());
    search.setProcessEnvironment(env);
    search.start(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)});
    if (!search.waitForFinished(timeoutMs))
        return {};
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The window's pixels as the screen shows them, kept in the build folder to look at.
QImage grab(const kv::test::VirtualDisplay& display, const QString& window, const QString& name) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display.name());
    const QString file = QDir::current().filePath(name + u".png"_s);
    if (run(u"import"_s, {u"-window"_s, window, file}, env).exitCode != 0)
        return {};
    return QImage(file);
}

bool click(const kv::test::VirtualDisplay& display, const QString& window, int fromRight, int fromBottom) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display.name());
    const Run geometry = run(u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, window}, env);
    QHash<QString, int> values;
    for (const QByteArray& line : geometry.said.split('\n')) {
        const QList<QByteArray> parts = line.split('=');
        if (parts.size() == 2)
            values.insert(QString::fromLatin1(parts.at(0)), parts.at(1).toInt());
    }
    const int x = values.value(u"X"_s) + values.value(u"WIDTH"_s) - fromRight;
    const int y = values.value(u"Y"_s) + values.value(u"HEIGHT"_s) - fromBottom;
    return run(u"xdotool"_s, {u"mousemove"_s, QString::number(x), QString::number(y), u"click"_s, u"1"_s}, env)
               .exitCode == 0;
}

} // namespace

class TestInstallation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedTree_data();
    void installedTree();
    void installsNothingElse();
    void registersBrimletWithTheUpdater_data();
    void registersBrimletWithTheUpdater();
    void refusesAnotherRoot();
    void sharedFolderModes_data();
    void sharedFolderModes();
    void desktopEntriesValidate_data();
    void desktopEntriesValidate();
    void unitVerifies();
    void policyParses();
    void brimletShowsItsWindow_data();
    void brimletShowsItsWindow();
    void wizardListsBrimlet();

private:
    QString staged(const QString& absolute) const { return m_stage.path() + absolute; }

    QTemporaryDir m_stage;
    Run m_installed;
};

void TestInstallation::initTestCase() {
    QVERIFY(m_stage.isValid());
    // As a package is staged: the tree is DESTDIR alone, with the prefix of the distribution.
    m_installed = install(m_stage.path(), u"/usr"_s, QString());
    QVERIFY2(m_installed.exitCode == 0, m_installed.said.constData());
}

void TestInstallation::installedTree_data() {
    QTest::addColumn<Item>("item");
    for (const Item& item : expectedItems())
        QTest::newRow(qPrintable(item.path)) << item;
}

void TestInstallation::installedTree() {
    QFETCH(Item, item);
    struct stat status {};
    QVERIFY2(::lstat(QFile::encodeName(staged(item.path)).constData(), &status) == 0, "missing");
    switch (item.kind) {
    case Kind::File:
        QVERIFY(S_ISREG(status.st_mode));
        break;
    case Kind::Folder:
        QVERIFY(S_ISDIR(status.st_mode));
        break;
    case Kind::Link:
        QVERIFY(S_ISLNK(status.st_mode));
        QCOMPARE(QFile::symLinkTarget(staged(item.path)), item.linkTarget);
        return;
    }
    QCOMPARE(QString::number(status.st_mode & 07777, 8), QString::number(item.mode, 8));
    if (::geteuid() == 0) {
        QCOMPARE(status.st_uid, uid_t(0));
        QCOMPARE(status.st_gid, item.usersGroup ? usersGroup() : gid_t(0));
    }
    // An icon is as large as the folder of its size says.
    static const QRegularExpression iconFolder(u"/(\\d+)x\\1/apps/"_s);
    if (const QRegularExpressionMatch size = iconFolder.match(item.path); size.hasMatch())
        QCOMPARE(QImage(staged(item.path)).size(), QSize(size.captured(1).toInt(), size.captured(1).toInt()));
}

void TestInstallation::installsNothingElse() {
    QSet<QString> expected;
    for (const Item& item : expectedItems())
        expected.insert(item.path);
    QStringList unexpected;
    QDirIterator it(m_stage.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo found(it.next());
        const QString path = found.absoluteFilePath().mid(m_stage.path().size());
        if (expected.contains(path) || isRegistryLock(path))
            continue;
        // The folders on the way: readable by everyone, changed by root alone.
        if (found.isDir() && !found.isSymLink()) {
            struct stat status {};
            QVERIFY(::lstat(QFile::encodeName(found.absoluteFilePath()).constData(), &status) == 0);
            if ((status.st_mode & 07777) == 0755 && (::geteuid() != 0 || status.st_uid == 0))
                continue;
        }
        unexpected.append(path);
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void TestInstallation::registersBrimletWithTheUpdater_data() {
    QTest::addColumn<bool>("privateRoot");
    QTest::newRow("package tree: the folder the package installs") << false;
    QTest::newRow("private root: the folder the programs run from") << true;
}

void TestInstallation::registersBrimletWithTheUpdater() {
    QFETCH(bool, privateRoot);
    QString root = m_stage.path();
    QString apppath = u"" KV_BRIMLET_DIR "/"_s;
    std::unique_ptr<InstalledMachine> machine;
    if (privateRoot) {
        machine = std::make_unique<InstalledMachine>();
        QVERIFY2(machine->installed.exitCode == 0, machine->installed.said.constData());
        root = machine->sysRoot();
        apppath = QFileInfo(root).canonicalFilePath() + apppath;
    }
    QCOMPARE(machineValue(root, BrimletEntry, u"apppath"_s), apppath);
    QCOMPARE(machineValue(root, BrimletEntry, u"title"_s), u"Solwen brimlet"_s);
    QCOMPARE(machineValue(root, BrimletEntry, u"description"_s), u"The traffic counter"_s);
    QCOMPARE(machineValue(root, BrimletEntry, u"version"_s), QStringLiteral(KV_BRIMLET_VERSION_ID));
}

// KV_SYSROOT names the root the installed programs will run on: one that is not the tree
// being installed would register a folder they do not run from. Nothing is written.
void TestInstallation::refusesAnotherRoot() {
    QTemporaryDir tree;
    QTemporaryDir elsewhere;
    const Run installed = install(tree.path(), u"/usr"_s, elsewhere.path());
    QVERIFY(installed.exitCode != 0);
    QVERIFY2(installed.said.contains("KV_SYSROOT"), installed.said.constData());
    QVERIFY(QDir(tree.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QVERIFY(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestInstallation::sharedFolderModes_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("rootUsers");
    QTest::addColumn<QByteArray>("said");
    // What an earlier set-up left (scripts/run.sh made the folder 2775, without the sticky bit).
    QTest::newRow("fresh") << QString() << false << 03775 << true << QByteArray();
    QTest::newRow("an earlier set-up's folder") << u"2775"_s << false << 03775 << true << QByteArray();
    QTest::newRow("a folder someone else made") << u"0777 nobody"_s << false << 03775 << true << QByteArray();
    QTest::newRow("an ordinary user staging a package")
        << QString() << true << 03775 << false << QByteArray("chown root:users");
    QTest::newRow("a link in its place") << u"link"_s << false << 0 << false << QByteArray("symbolic link");
}

// The session folder's step (install/FolderMode.cmake) as the installation runs it, as root
// and as an ordinary user, over what may already lie in its place.
void TestInstallation::sharedFolderModes() {
    QFETCH(QString, before);
    QFETCH(bool, asNobody);
    QFETCH(int, mode);
    QFETCH(bool, rootUsers);
    QFETCH(QByteArray, said);
    if (::geteuid() != 0)
        QSKIP("gives the folder to root, or runs as another user: needs root");
    QTemporaryDir tree;
    QFile::setPermissions(tree.path(), QFile::permissions(tree.path()) | QFile::WriteOther | QFile::ExeOther);
    const QString folder = tree.filePath(u"db"_s);
    const QString target = tree.filePath(u"target"_s);
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(run(u"chmod"_s, {u"0755"_s, target}).exitCode, 0);
    if (before == u"link"_s) {
        QVERIFY(QFile::link(target, folder));
    } else if (!before.isEmpty()) {
        const QStringList modeAndOwner = before.split(u' ');
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(run(u"chmod"_s, {modeAndOwner.at(0), folder}).exitCode, 0);
        if (modeAndOwner.size() > 1)
            QCOMPARE(run(u"chown"_s, {modeAndOwner.at(1), folder}).exitCode, 0);
    }

    // The step from a folder of its own that every user may read: the checkout need not be.
    QTemporaryDir scripts;
    const QString script = scripts.filePath(u"FolderMode.cmake"_s);
    QVERIFY(QFile::copy(QStringLiteral(KV_INSTALL_SCRIPTS "/FolderMode.cmake"), script));
    QCOMPARE(run(u"chmod"_s, {u"a+rX"_s, scripts.path(), script}).exitCode, 0);
    const QStringList step{u"-Dkv_folder="_s + folder, u"-Dkv_folder_mode=3775"_s, u"-Dkv_folder_group=users"_s,
                           u"-P"_s, script};
    const Run ran = asNobody ? run(u"setpriv"_s, QStringList{u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(Nobody),
                                                             u"--clear-groups"_s, u"--"_s, QStringLiteral(KV_CMAKE)} +
                                                     step)
                             : run(QStringLiteral(KV_CMAKE), step);
    QVERIFY2(ran.said.contains(said), ran.said.constData());
    struct stat status {};
    if (mode == 0) {
        QVERIFY(ran.exitCode != 0);
        QVERIFY(::stat(QFile::encodeName(target).constData(), &status) == 0);
        QCOMPARE(QString::number(status.st_mode & 07777, 8), u"755"_s);
        QCOMPARE(status.st_gid, gid_t(0));
        return;
    }
    QVERIFY2(ran.exitCode == 0, ran.said.constData());
    QVERIFY(::lstat(QFile::encodeName(folder).constData(), &status) == 0);
    QCOMPARE(QString::number(status.st_mode & 07777, 8), QString::number(mode, 8));
    QCOMPARE(status.st_uid, uid_t(rootUsers ? 0 : Nobody));
    if (rootUsers)
        QCOMPARE(status.st_gid, usersGroup());
    else
        QCOMPARE(status.st_gid, gid_t(Nobody));
}

void TestInstallation::desktopEntriesValidate_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("icon");
    QTest::newRow("brimlet") << u"/usr/share/applications/com.solwen.brimlet.desktop"_s << BrimletProgram
                             << u"com.solwen.brimlet"_s;
    QTest::newRow("the wizard") << u"/usr/share/applications/com.tervane.kvupdate.desktop"_s << UpdaterProgram
                                << u"com.tervane.kvupdate"_s;
    QTest::newRow("the tray program at login") << u"/etc/xdg/autostart/com.tervane.kvupdate.tray.desktop"_s
                                               << UpdaterProgram + u" /tray"_s << u"com.tervane.kvupdate"_s;
}

void TestInstallation::desktopEntriesValidate() {
    QFETCH(QString, entry);
    QFETCH(QString, exec);
    QFETCH(QString, icon);
    if (!kv::test::haveTool("desktop-file-validate"))
        QSKIP("needs desktop-file-validate (scripts/setup.sh installs desktop-file-utils)");
    const Run validated = run(u"desktop-file-validate"_s, {staged(entry)});
    QVERIFY2(validated.exitCode == 0 && validated.said.isEmpty(), validated.said.constData());

    // It starts the installed program, with the installed icon.
    const QByteArray text = kv::test::readFile(staged(entry));
    QVERIFY2(text.contains(QByteArray("\nExec=" + exec.toUtf8() + '\n')), text.constData());
    QVERIFY2(text.contains(QByteArray("\nIcon=" + icon.toUtf8() + '\n')), text.constData());
    QVERIFY(QFileInfo(staged(exec.section(u' ', 0, 0))).isExecutable());
    QVERIFY(QFile::exists(staged(u"/usr/share/icons/hicolor/48x48/apps/"_s + icon + u".png"_s)));
}

void TestInstallation::unitVerifies() {
    if (!kv::test::haveTool("systemd-analyze"))
        QSKIP("needs systemd-analyze (scripts/setup.sh installs systemd)");
    // Verified as installed, with its program where the tree holds it: systemd-analyze looks
    // for ExecStart's program on this machine, and with --root for systemd's own units in the
    // tree.
    const QByteArray unit = kv::test::readFile(staged(u"/etc/systemd/system/kvupdate-runonce.service"_s));
    const QByteArray execStart = "\nExecStart=" KV_UPDATER_DIR "/kvupdate-runonce\n";
    QVERIFY2(unit.contains(execStart), unit.constData());
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(u"kvupdate-runonce.service"_s);
    const QByteArray staged = "\nExecStart=" + QFile::encodeName(m_stage.path()) + KV_UPDATER_DIR "/kvupdate-runonce\n";
    QVERIFY(kv::test::writeFile(copy, QByteArray(unit).replace(execStart, staged)));
    const Run verified = run(u"systemd-analyze"_s, {u"verify"_s, copy});
    QVERIFY2(verified.exitCode == 0 && verified.said.isEmpty(), verified.said.constData());
}

void TestInstallation::policyParses() {
    const QString dtd = u"/usr/share/polkit-1/policyconfig-1.dtd"_s;
    if (!kv::test::haveTool("xmllint") || !QFile::exists(dtd))
        QSKIP("needs xmllint and polkit's DTD (scripts/setup.sh installs libxml2-utils and polkitd)");
    const QString policy = staged(u"/usr/share/polkit-1/actions/com.tervane.kvupdate.policy"_s);
    const Run parsed = run(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--dtdvalid"_s, dtd, policy});
    QVERIFY2(parsed.exitCode == 0 && parsed.said.isEmpty(), parsed.said.constData());

    // Each action grants its rights to an installed program, and to nothing else.
    static const QRegularExpression execPath(u"\"org.freedesktop.policykit.exec.path\">([^<]+)<"_s);
    QStringList programs;
    QRegularExpressionMatchIterator it = execPath.globalMatch(QString::fromUtf8(kv::test::readFile(policy)));
    while (it.hasNext())
        programs.append(it.next().captured(1));
    QCOMPARE(programs, (QStringList{UpdaterProgram, u"" KV_UPDATER_DIR "/kvupdate-machine-state"_s}));
    for (const QString& program : std::as_const(programs))
        QVERIFY2(QFileInfo(staged(program)).isExecutable(), qPrintable(program));
}

void TestInstallation::brimletShowsItsWindow_data() {
    QTest::addColumn<bool>("ordinaryUser");
    QTest::newRow("the administrator") << false;
    // The first start on the machine: the table goes into the folder the installation shares.
    QTest::newRow("an ordinary user of the group users") << true;
}

void TestInstallation::brimletShowsItsWindow() {
    QFETCH(bool, ordinaryUser);
    if (::geteuid() != 0)
        QSKIP("the installation gives the session folder to root, and the user is another: needs root");
    if (!kv::test::haveTool("Xvfb") || !kv::test::haveTool("xdotool") || !kv::test::haveTool("import"))
        QSKIP("needs Xvfb, xdotool and imagemagick (scripts/setup.sh installs them)");
    kv::test::VirtualDisplay display;
    QTRY_VERIFY_WITH_TIMEOUT(display.started(), 15000);
    InstalledMachine machine;
    QVERIFY2(machine.installed.exitCode == 0, machine.installed.said.constData());
    // As the administrator configures the machine: the connection every user's brimlet counts.
    QVERIFY(setMachineValue(machine.sysRoot(), u"HKLM\\Software\\Solwen\\Solwen brimlet"_s, u"MonitorConnectionName"_s,
                            u"lo"_s));

    QProcessEnvironment env = machine.environment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, display.name());
    kv::test::ChildProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    const QString installed = machine.program(BrimletProgram);
    if (ordinaryUser) {
        QVERIFY(machine.handOverTo(Nobody));
        program.start(u"setpriv"_s, {u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(Nobody),
                                     u"--groups=%1"_s.arg(usersGroup()), u"--"_s, installed});
    } else {
        program.start(installed, {});
    }
    QVERIFY(program.waitForStarted(10000));

    // Its status window, with the LCD read-outs drawn.
    const QStringList windows = windowsOf(display, program.processId(), 30000);
    QVERIFY2(!windows.isEmpty(), program.readAll().constData());
    const QImage shot = grab(display, windows.first(),
                             ordinaryUser ? u"installed-brimlet-user"_s : u"installed-brimlet-administrator"_s);
    QVERIFY(!shot.isNull());
    QVERIFY2(colourCount(shot) > 64, qPrintable(u"%1 colours"_s.arg(colourCount(shot))));

    const QString table = machine.program(SessionFolder + u"/sessions.dat"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(table), 20000);
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(table).constData(), &status) == 0);
    QCOMPARE(status.st_uid, uid_t(ordinaryUser ? Nobody : 0));
    QCOMPARE(status.st_gid, usersGroup());
}

void TestInstallation::wizardListsBrimlet() {
    if (::geteuid() != 0)
        QSKIP("the wizard writes the machine hive: needs root");
    if (!kv::test::haveTool("Xvfb") || !kv::test::haveTool("xdotool") || !kv::test::haveTool("import"))
        QSKIP("needs Xvfb, xdotool and imagemagick (scripts/setup.sh installs them)");
    kv::test::VirtualDisplay display;
    QTRY_VERIFY_WITH_TIMEOUT(display.started(), 15000);
    InstalledMachine machine(InstalledMachine::Network::Own);
    QVERIFY2(machine.installed.exitCode == 0, machine.installed.said.constData());

    // The maker's server knows brimlet; the administrator points the updater at it.
    QVERIFY(machine.writeFile(u"repo/brimlet/app.json"_s,
                              "{\"aid\": \"2\", \"clsid\": \"{6A2F0C3E-81D4-4B7A-9E25-D03C7B1F4A68}\", "
                              "\"title\": \"Solwen brimlet\", \"versions\": [\"" KV_BRIMLET_VERSION_ID "\"], "
                              "\"groups\": []}\n"));
    kv::test::ChildProcess server;
    server.start(QStringLiteral(UPDATE_SERVER_EXE), {machine.path(u"repo"_s)});
    QVERIFY(server.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
    const QString port = QString::fromLatin1(server.readLine().trimmed());
    QVERIFY(setMachineValue(machine.sysRoot(), u"HKLM\\SOFTWARE\\Tervane\\kvupdate"_s, u"httpcfgfile"_s,
                            u"http://127.0.0.1:%1/kvupdate.xml"_s.arg(port)));

    // The wizard asks to connect first where the machine is offline.
    QProcessEnvironment env = machine.environment();
    QVERIFY(machine.makeOnline(env));
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"DISPLAY"_s, display.name());
    kv::test::ChildProcess wizard;
    wizard.setProcessEnvironment(env);
    wizard.setProcessChannelMode(QProcess::MergedChannels);
    wizard.start(machine.program(UpdaterProgram), {});
    QVERIFY(wizard.waitForStarted(10000));
    const QStringList windows = display.visibleWindows(u"^kvliveupdate$"_s, 30000);
    QVERIFY2(windows.size() == 1, wizard.readAll().constData());

    // Connected: the first page lists the registered applications and may go on.
    QByteArray requests;
    QTRY_VERIFY2_WITH_TIMEOUT((requests += server.readAllStandardError()).contains("SetClientData -> 200"),
                              requests.constData(), 30000);
    const QImage listed = grab(display, windows.first(), u"installed-wizard-applications"_s);
    QVERIFY(!listed.isNull());
    QVERIFY(colourCount(listed) > 64);
    // Continue asks the server about each listed application: the updater itself and brimlet.
    QVERIFY(click(display, windows.first(), 128, 21));
    QTRY_VERIFY2_WITH_TIMEOUT((requests += server.readAllStandardError()).count("GetUpdateInfo -> 200") == 2,
                              QByteArray(requests + wizard.readAll()).constData(), 30000);
    // Then the next page takes the list's place: the page's heading, right of the banner and
    // above the list (whose status line below tells of the search meanwhile), is drawn anew
    // and stays.
    const auto page = [](const QImage& shot) {
        return shot.copy(110, 0, shot.width() - 110, 80);
    };
    QImage shown = listed;
    const auto selectionShown = [&] {
        const QImage before = shown;
        shown = grab(display, windows.first(), u"installed-wizard-selection"_s);
        return !shown.isNull() && page(shown) != page(listed) && page(shown) == page(before);
    };
    QVERIFY2(QTest::qWaitFor(selectionShown, 30000), wizard.readAll().constData());
}

QTEST_MAIN(TestInstallation)
#include "tst_installation.moc"
