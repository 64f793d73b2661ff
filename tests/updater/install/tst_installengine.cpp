/*
 * Tests of InstallEngine that run against a fake platform rooted in a temporary directory. Each
 * engine test builds a Machine, fills the data module's UpdateInfoLists with XML from the
 * document, group, module and action builders, and calls RunUpdate with an announced byte total.
 * It then checks the files on disk, the values written under the machine key, the fetches the
 * memory source recorded and what the recording host was shown. progressPercent, ExpandPathMacros
 * and DownloadLimits::load are checked directly through data rows. Because the clock is fixed,
 * backup, replacement and script names can be written out in full.
 */
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeCodeSignatureCheck.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakeLockedFiles.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/MemoryAutostartEntries.h"
#include "platform/linux/AttributeLockedFiles.h"
#include "platform/registry/Registry.h"
#include "tests/support/files/TestFiles.h"
#include "tests/updater/doubles/InstallDocuments.h"
#include "tests/updater/doubles/InstallFakes.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/install/DownloadLimits.h"
#include "updater_app/core/install/InstallEngine.h"
#include "updater_app/core/install/InstallPaths.h"
#include "updater_app/core/install/InstallProgress.h"
#include "updater_app/core/install/NewFileMode.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::updater;
using namespace kv::updater::test;
using namespace Qt::StringLiterals;

namespace {

// Class id that every Machine registers; version and group rows are read under keys::machineKey +
// AppId.
const QString AppId = u"{A1}"_s;
// Time set on the fake clock in yyyyMMddHHmmss form; it comes back as the suffix of the .bak_,
// _temp_, updatebatch_ and kvupdate_ names the tests expect.
const QString Stamp = u"20260102030405"_s;
// Registry path that runOnceValues reads to see whether a replacement at the next start was
// registered.
const QString RunOnceKey = u"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce"_s;

using kv::test::readFile;
using kv::test::writeFile;

// One machine: a private tree, the fakes, the data module in English, an application
// registered at <tree>/opt/app.
struct Machine {
    // Holds every file a test creates; QTemporaryDir removes it when the Machine is destroyed.
    QTemporaryDir tree;
    fake::FakePlatform fake;
    // The writer gets the fake platform and a folder inside the tree, so machine state stays
    // private to the test.
    DirectMachineStateWriter writer{fake.platform(), tree.path() + u"/opt/program"_s};
    T_dm dm{fake.platform(), writer};
    FakeFileNames service;
    MemoryFileSource source;
    RecordingHost host;
    // Declared last because C++ builds members in declaration order, and the engine needs the
    // platform, data module, service, source and host to exist first.
    InstallEngine engine{fake.platform(), dm, service, source, host};

    Machine() {
        // The fake folders are rooted in the tree first, so that programDir and the machine
        // folders lie inside it before anything is created.
        fake.folders().setRoot(tree.path());
        fake.clock().set(QDateTime::fromString(Stamp, u"yyyyMMddHHmmss"_s));
        // The program folder must exist, because tests look in it for the update script.
        QDir().mkpath(fake.folders().programDir());
        dm.DataModuleCreate();
        dm.siLangDispatcher().setActiveLanguage(T_dm::English);
        // The stored application path ends in '/', while appDir has no trailing separator.
        registerApp(AppId, appDir() + u'/');
        // The source holds files module0.bin to module99.bin with content "new<fid>". An action
        // with fid 5 therefore fetches module5.bin and writes the 4 bytes "new5".
        for (int fid = 0; fid < 100; ++fid)
            source.files.insert(u"module%1.bin"_s.arg(fid), "new" + QByteArray::number(fid));
    }

    QString appDir() const { return tree.path() + u"/opt/app"_s; }

    // Opens or creates keys::machineKey + clsid and writes the application path. The
    // failingFid-free apppath test calls it with an empty folder to overwrite the value.
    void registerApp(const QString& clsid, const QString& folder) {
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        QVERIFY(registry.openKey(keys::machineKey + clsid, true).ok());
        QVERIFY(registry.writeString(keys::apppath, folder).ok());
    }

    // Returns nullopt both when the key cannot be opened and when the value cannot be read, so
    // tests compare with std::nullopt to mean "not recorded".
    std::optional<QString> value(const QString& key, const QString& name) {
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        if (!registry.openKeyReadOnly(key).ok())
            return std::nullopt;
        Result<QString> text = registry.readString(name);
        return text ? std::optional<QString>(*text) : std::nullopt;
    }
    // The version the engine records for an application after a successful run.
    std::optional<QString> version(const QString& clsid = AppId) {
        return value(keys::machineKey + clsid, keys::version);
    }

    // Gives an empty list when the RunOnce key is absent or its names cannot be read.
    QStringList runOnceValues() {
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        if (!registry.openKeyReadOnly(RunOnceKey).ok())
            return {};
        return registry.valueNames().valueOr({});
    }
};

} // namespace

// The install walk over fakes: the modes, the records, progress, cancel, the checks of
// paths from the server and the replacement at the next start.
class TestInstallEngine final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for
    // the slot of the same name.
    void updateModes_data();
    void updateModes();
    void moduleWithoutActionIsLeftAlone();
    void twoVersionsWalkTheSameGroups();
    void onlyGroupsMarkedOneInstall();
    void documentsNotMarkedGetNoRow();
    void cancelDuringSecondOfThree();
    void failuresEndTheRun_data();
    void failuresEndTheRun();
    void progressFigures_data();
    void progressFigures();
    void totalOfZeroLeavesTheBar();
    void expandPathMacros_data();
    void expandPathMacros();
    void machineFoldersAreTheUpdatersOwn_data();
    void machineFoldersAreTheUpdatersOwn();
    void hostileTargetsWriteNothing_data();
    void hostileTargetsWriteNothing();
    void lockedTargetIsReplacedAtNextStart();
    void lockedTargetPathsTheScriptRefuses_data();
    void lockedTargetPathsTheScriptRefuses();
    void replacementsBeforeAnErrorAreRegistered();
    void immutableTargetForReal();
    void downloadLimitsFromTheMachineKey_data();
    void downloadLimitsFromTheMachineKey();
};

void TestInstallEngine::updateModes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("present");     // the target exists before
    QTest::addColumn<bool>("trusted");     // the signature check accepts the new file
    QTest::addColumn<QByteArray>("after"); // the target's content after the run
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<bool>("ok");

    // The action in updateModes uses fid 5, so a fetched target reads "new5".
    const QByteArray fresh = "new5";
    const QByteArray old = "old";
    // What the rows expect readFile to give for a target that no longer exists or never existed.
    const QByteArray none = "<missing>";
    //                                    mode    present trusted after  fetched backup ran   progress ok
    QTest::newRow("0 nothing") << "0" << true << false << old << false << false << false << false << true;
    // Modes 1 and 2 fetch whether or not the target exists; mode 2 also leaves a .bak_ copy, but
    // only if there was something to copy.
    QTest::newRow("1 install over") << "1" << true << false << fresh << true << false << false << true << true;
    QTest::newRow("1 install new") << "1" << false << false << fresh << true << false << false << true << true;
    QTest::newRow("2 backup first") << "2" << true << false << fresh << true << true << false << true << true;
    QTest::newRow("2 nothing to back up") << "2" << false << false << fresh << true << false << false << true << true;
    // Mode 3 only fills a missing target. A present one is left as it is, yet progress is still
    // reported.
    QTest::newRow("3 present loads nothing") << "3" << true << false << old << false << false << false << true << true;
    QTest::newRow("3 missing installs") << "3" << false << false << fresh << true << false << false << true << true;
    // Mode 4 removes the target without a fetch, and an absent target still counts as success.
    QTest::newRow("4 deletes") << "4" << true << false << none << false << false << false << false << true;
    QTest::newRow("4 missing is no error") << "4" << false << false << none << false << false << false << false << true;
    // Mode 5 runs the new file exactly once, but only when the signature check accepts it.
    // Otherwise the old file stays and the run fails.
    QTest::newRow("5 signed runs") << "5" << true << true << fresh << true << false << true << true << true;
    QTest::newRow("5 unsigned keeps the old file")
        << "5" << true << false << old << true << false << false << true << false;
    // The rows expect values above 255 to behave like the value minus 256: 256 as 0, 260 as 4 and
    // 261 as 5.
    QTest::newRow("256 acts as 0") << "256" << true << false << old << false << false << false << false << true;
    QTest::newRow("260 acts as 4") << "260" << true << false << none << false << false << false << false << true;
    QTest::newRow("261 acts as 5") << "261" << false << true << fresh << true << false << true << true << true;
    // Mode 7 creates the destination folder without fetching anything.
    QTest::newRow("7 only makes the folder")
        << "7" << false << false << none << false << false << false << true << true;
    // A mode that is not a number, or is empty, fails the run, and nothing is recorded.
    QTest::newRow("no number") << "x1" << true << false << old << false << false << false << false << false;
    QTest::newRow("empty mode") << "" << true << false << old << false << false << false << false << false;
}

void TestInstallEngine::updateModes() {
    QFETCH(QString, mode);
    QFETCH(bool, present);
    QFETCH(bool, trusted);
    QFETCH(QByteArray, after);
    QFETCH(bool, fetched);
    QFETCH(bool, backup);
    QFETCH(bool, ran);
    QFETCH(bool, progress);
    QFETCH(bool, ok);

    Machine m;
    const QString target = m.appDir() + u"/bin/tool"_s;
    if (present)
        QVERIFY(writeFile(target, "old"));
    if (trusted) {
        // Both the temporary download name and the final target are trusted, so the check passes
        // whichever of the two paths is examined.
        m.fake.codeSignatures().trust(target + u"._download_temp"_s);
        m.fake.codeSignatures().trust(target);
    }
    // One document with one group marked "1", holding a single module at %program%\bin named tool,
    // with an action for {V1} that uses the row's mode and fid 5.
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(u"%program%\\bin"_s, u"tool"_s, action(u"{V1}"_s, mode, 5))))};

    // 1000 is the announced total that progress is measured against.
    Result<InstallSummary> summary = m.engine.RunUpdate(1000);
    QCOMPARE(summary.ok(), ok);
    QCOMPARE(readFile(target), after);
    QCOMPARE(!m.source.fetches.isEmpty(), fetched);
    // The backup name is the target plus .bak_ and the stamp, for example tool.bak_20260102030405.
    QCOMPARE(QFileInfo::exists(target + u".bak_"_s + Stamp), backup);
    if (backup)
        QCOMPARE(readFile(target + u".bak_"_s + Stamp), QByteArray("old"));
    QCOMPARE(m.fake.processRunner().runs().size(), ran ? 1 : 0);
    QCOMPARE(!m.host.percents.isEmpty(), progress);
    // The version and the group's title row are written only when the run succeeds.
    QCOMPARE(m.version().has_value(), ok);
    QCOMPARE(m.value(keys::machineKey + AppId + u"\\{G1}"_s, keys::title).has_value(), ok);
    if (mode == u"7"_s)
        QVERIFY(QFileInfo(m.appDir() + u"/bin"_s).isDir());
    // Nothing is fetched here, yet DoneBytes is 100: the announced filesize of the action builder
    // is counted as done.
    if (mode == u"3"_s && present)
        QCOMPARE(m.engine.DoneBytes(), 100);
    // The success text lists each application followed by the IDS_8 suffix, with lines separated
    // by '\r'.
    if (ok)
        QCOMPARE(summary->text, u"The updates you selected have been downloaded and installed:\r\r  - App"_s +
                                    QString(qtTrId("T_frame_update.IDS_8")) + u'\r');
}

void TestInstallEngine::moduleWithoutActionIsLeftAlone() {
    Machine m;
    // The document installs {V2}, but the module has one action for {V1} and one with no version
    // at all. Neither applies, so nothing is fetched, yet the run succeeds and records {V2}.
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V2}"_s},
                 group(u"{G1}"_s, u"1"_s,
                       module(u"%program%"_s, u"a"_s,
                              action(u"{V1}"_s, u"1"_s, 1) + u"<moduleaction><updatemode>1</updatemode>"
                                                             "<fid>2</fid></moduleaction>"_s)))};
    QVERIFY(m.engine.RunUpdate(100).ok());
    QVERIFY(m.source.fetches.isEmpty());
    QVERIFY(m.host.percents.isEmpty());
    QCOMPARE(m.engine.DoneBytes(), 0);
    QCOMPARE(m.version(), u"{V2}"_s);
}

void TestInstallEngine::twoVersionsWalkTheSameGroups() {
    Machine m;
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s, u"{V2}"_s},
                 group(u"{G1}"_s, u"1"_s,
                       module(u"%program%"_s, u"a"_s, action(u"{V1}"_s, u"1"_s, 11) + action(u"{V2}"_s, u"1"_s, 12)) +
                           module(u"%program%"_s, u"b"_s, action(u"{V2}"_s, u"1"_s, 21))))};
    // Each listed version walks the same groups in order, so {V1} fetches 11 before {V2} fetches
    // 12 and 21.
    QVERIFY(m.engine.RunUpdate(300).ok());
    QStringList names;
    for (const auto& f : m.source.fetches)
        names.append(f.fileName);
    QCOMPARE(names, (QStringList{u"module11.bin"_s, u"module12.bin"_s, u"module21.bin"_s}));
    // Module a is written twice, and {V2}'s file, written last, is what remains.
    QCOMPARE(readFile(m.appDir() + u"/a"_s), QByteArray("new12"));
    QCOMPARE(m.version(), u"{V2}"_s);
    QCOMPARE(m.value(keys::machineKey + AppId + u"\\{G1}"_s, keys::description), u"D{G1}"_s);
    // DoneBytes counts the bytes actually fetched: three 5-byte files, "new11", "new12" and
    // "new21", make 15.
    QCOMPARE(m.engine.DoneBytes(), 15);
}

// One rule for "chosen": exactly "1". Nested groups are visited below any group.
void TestInstallEngine::onlyGroupsMarkedOneInstall() {
    Machine m;
    // Group {N1} is marked "1" but sits inside {G0}, which is marked "0", and it is still
    // installed.
    const QString nested = group(u"{N1}"_s, u"1"_s, module(u"%program%"_s, u"n"_s, action(u"{V1}"_s, u"1"_s, 3)));
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G0}"_s, u"0"_s, module(u"%program%"_s, u"z"_s, action(u"{V1}"_s, u"1"_s, 1)), nested) +
                     group(u"{G2}"_s, u"2"_s, module(u"%program%"_s, u"t"_s, action(u"{V1}"_s, u"1"_s, 2))) +
                     group(u"{GE}"_s, QString(), module(u"%program%"_s, u"e"_s, action(u"{V1}"_s, u"1"_s, 4))))};
    QVERIFY(m.engine.RunUpdate(100).ok());
    // Only module3.bin from {N1} is fetched; "0", "2" and an empty mark all count as not chosen.
    QCOMPARE(m.source.fetches.size(), 1);
    QCOMPARE(m.source.fetches.first().fileName, u"module3.bin"_s);
    QVERIFY(m.value(keys::machineKey + AppId + u"\\{N1}"_s, keys::title).has_value());
    for (const QString& g : {u"{G0}"_s, u"{G2}"_s, u"{GE}"_s})
        QVERIFY2(!m.value(keys::machineKey + AppId + u'\\' + g, keys::title).has_value(), qPrintable(g));
}

void TestInstallEngine::documentsNotMarkedGetNoRow() {
    Machine m;
    const QString groups = group(u"{G1}"_s, u"1"_s, module(u"%program%"_s, u"a"_s, action(u"{V1}"_s, u"1"_s, 1)));
    // The last argument false builds a document that is not marked for installation.
    QStringList other = document(u"{B}"_s, u"Other"_s, {u"{V1}"_s}, groups, false);
    // Adding an update element with 11 still does not make the document count as marked.
    other.first().replace(u"</versions>"_s, u"</versions><update>11</update>"_s);
    m.dm.UpdateInfoLists() = {document(u"{N}"_s, u"None"_s, {u"{V1}"_s}, groups, false), other,
                              document(AppId, u"App"_s, {u"{V1}"_s}, groups)};
    QVERIFY(m.engine.RunUpdate(100).ok());
    // Only the marked document gets a row on the host.
    QCOMPARE(m.host.titles, QStringList{u"App"_s});
    QCOMPARE(m.source.fetches.size(), 1);
}

void TestInstallEngine::cancelDuringSecondOfThree() {
    Machine m;
    QStringList ids{u"{A}"_s, u"{B}"_s, u"{C}"_s};
    for (const QString& id : ids) {
        // Applications {A}, {B} and {C} live in opt/A, opt/B and opt/C, each with an old file f.
        const QString dir = m.tree.path() + u"/opt/"_s + id.mid(1, 1);
        m.registerApp(id, dir);
        QVERIFY(writeFile(dir + u"/f"_s, "old"));
    }
    for (int i = 0; i < 3; ++i) {
        m.dm.UpdateInfoLists().append(
            document(ids[i], u"App"_s + ids[i].mid(1, 1), {u"{V1}"_s},
                     group(u"{G}"_s, u"1"_s, module(u"%program%"_s, u"f"_s, action(u"{V1}"_s, u"1"_s, 10 + i)))));
    }
    // The user confirms the cancel while the second application's file arrives.
    m.source.beforeFetch = [&m](const QString& name) {
        // The cancel is not issued in the fetch itself but on the host's next pump, which happens
        // while that download is under way.
        if (name == u"module11.bin"_s)
            m.host.onPump = [&m] {
                m.engine.cancel();
            };
    };
    Result<InstallSummary> summary = m.engine.RunUpdate(30);
    QVERIFY(summary.ok());
    QVERIFY(summary->cancelled);
    // The first application finished, and both the interrupted one and the one never started are
    // reported as cancelled.
    QCOMPARE(m.host.statuses, (QStringList{u"installed"_s, u"cancelled"_s, u"cancelled"_s}));
    QCOMPARE(summary->text, u"The update was cancelled and could not be completed:\r\r"
                            "  - AppA"_s +
                                qtTrId("T_frame_update.IDS_8") + u"\r  - AppB"_s + qtTrId("T_frame_update.IDS_6") +
                                u"\r  - AppC"_s + qtTrId("T_frame_update.IDS_6") + u'\r');
    // Only the finished application gets its version recorded.
    QCOMPARE(m.version(u"{A}"_s), u"{V1}"_s);
    QCOMPARE(m.version(u"{B}"_s), std::nullopt);
    QCOMPARE(m.version(u"{C}"_s), std::nullopt);
    QCOMPARE(readFile(m.tree.path() + u"/opt/A/f"_s), QByteArray("new10"));
    // The interrupted download cost nothing: the old file is whole, no partial one is left.
    QCOMPARE(readFile(m.tree.path() + u"/opt/B/f"_s), QByteArray("old"));
    QCOMPARE(QDir(m.tree.path() + u"/opt/B"_s).entryList(QDir::Files), QStringList{u"f"_s});
    // Two fetches: A's file and the interrupted one for B; C is never fetched.
    QCOMPARE(m.source.fetches.size(), 2);
    // After the cancel the engine reports itself as stopped.
    QVERIFY(m.engine.isStopped());
}

void TestInstallEngine::failuresEndTheRun_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // what the user reads; empty: a technical text

    const QString download = u"The update for App could not be downloaded (file \"%1\"). Please try again later."_s;
    const QString refused = u"The update for App was not installed: the name or location of the file \"%1\" is not "
                            "allowed."_s;
    const QString bad = u"The update information for App is faulty. Please try again later."_s;
    QTest::newRow("download fails") << u"download"_s << download.arg(u"f"_s);
    // The announced filesize is set to 1 while "new7" is 4 bytes, and the overrun is reported like
    // a failed download.
    QTest::newRow("more than announced") << u"announced"_s << download.arg(u"f"_s);
    QTest::newRow("file name call fails")
        << u"service"_s
        << u"The update server is not answering; the updates for App cannot be downloaded now. Please try again "
           "later."_s;
    // An empty message only requires some text, without checking its wording.
    QTest::newRow("backup cannot be made") << u"backup"_s << QString();
    QTest::newRow("fid no number") << u"fid"_s << bad;
    QTest::newRow("size no number") << u"size"_s << bad;
    QTest::newRow("mode 3 size no number") << u"size3"_s << bad;
    QTest::newRow("empty folder") << u"folder"_s << refused.arg(u"f"_s);
    QTest::newRow("no application folder") << u"apppath"_s << refused.arg(u"f"_s);
    // The expected message shows the invisible character written out as text rather than raw.
    QTest::newRow("right-to-left override in the name") << u"override"_s << refused.arg(u"f\\u{202E}exe.txt"_s);
    // 1 << 50 bytes divided by 1 << 30 gives 1048576 GByte. Only the prefix is compared, because
    // the free space varies between machines.
    QTest::newRow("no room for the announced size")
        << u"room"_s
        << u"The update for App was not installed: the file \"f\" needs 1048576.0 GByte of free disk space, but only "_s;
}

// Failure is never reported as success: the row stays at IDS_4, the version is not
// recorded, the old file is whole. The user reads what went wrong in the wizard's
// language, naming the application and the file.
void TestInstallEngine::failuresEndTheRun() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Machine m;
    QString file = u"f"_s;
    if (fault == u"override"_s)
        file = u"f\u202Eexe.txt"_s;
    const QString target = m.appDir() + u"/f"_s;
    QVERIFY(writeFile(target, "old"));
    // Mode 2 makes a backup first; the size3 fault uses mode 3 so the size is parsed on that path
    // as well. The fid is 7.
    QString act = action(u"{V1}"_s, fault == u"size3"_s ? u"3"_s : u"2"_s, 7);
    QString dest = u"%program%"_s;
    if (fault == u"download"_s)
        m.source.files.remove(u"module7.bin"_s);
    if (fault == u"service"_s)
        m.service.failingFid = 7;
    // A directory with a child at the backup name prevents the backup from being written.
    if (fault == u"backup"_s)
        QVERIFY(QDir().mkpath(target + u".bak_"_s + Stamp + u"/x"_s));
    if (fault == u"fid"_s)
        act.replace(u"<fid>7</fid>"_s, u"<fid>seven</fid>"_s);
    // "1e3" is not accepted as a size.
    if (fault == u"size"_s || fault == u"size3"_s)
        act.replace(u"<filesize>100</filesize>"_s, u"<filesize>1e3</filesize>"_s);
    if (fault == u"announced"_s)
        act.replace(u"<filesize>100</filesize>"_s, u"<filesize>1</filesize>"_s);
    // No disk can offer this much space, so the free-space check fails before anything is written.
    if (fault == u"room"_s)
        act.replace(u"<filesize>100</filesize>"_s, u"<filesize>%1</filesize>"_s.arg(qint64(1) << 50));
    if (fault == u"folder"_s)
        dest.clear();
    if (fault == u"apppath"_s)
        m.registerApp(AppId, QString());
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s}, group(u"{G1}"_s, u"1"_s, module(dest, file, act)))};

    Result<InstallSummary> summary = m.engine.RunUpdate(100);
    QVERIFY(!summary.ok());
    QVERIFY(!summary.error().message.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(summary.error().message.startsWith(message), qPrintable(summary.error().message));
    // The application's row never gets past its in-progress status.
    QCOMPARE(m.host.statuses, QStringList{u"update ..."_s});
    QCOMPARE(m.version(), std::nullopt);
    QCOMPARE(readFile(target), QByteArray("old"));
    // A failed run with no locked file registers nothing for the next start.
    QVERIFY(m.runOnceValues().isEmpty());
}

void TestInstallEngine::progressFigures_data() {
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    // The rows expect halves rounded to the even neighbour: 12.5 to 12, 37.5 to 38, 0.5 to 0 and
    // 1.5 to 2.
    QTest::newRow("half down to even") << qint64(1) << qint64(8) << 12;    // 12.5
    QTest::newRow("half up to even") << qint64(3) << qint64(8) << 38;      // 37.5
    QTest::newRow("half of one to zero") << qint64(1) << qint64(200) << 0; // 0.5
    QTest::newRow("one and a half to two") << qint64(3) << qint64(200) << 2;
    // Values past the total are capped at 100.
    QTest::newRow("beyond the total") << qint64(300) << qint64(200) << 100;
    // 3 GiB of 6 GiB gives 50; both figures are above the 32-bit range.
    QTest::newRow("past 2 GiB") << (qint64(3) << 30) << (qint64(6) << 30) << 50;
}

void TestInstallEngine::progressFigures() {
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    // progressPercent returns an optional, and every row here expects a value.
    QCOMPARE(progressPercent(done, total), std::optional<int>(percent));
}

void TestInstallEngine::totalOfZeroLeavesTheBar() {
    Machine m;
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(u"%program%"_s, u"a"_s, action(u"{V1}"_s, u"1"_s, 1))))};
    // An announced total of 0 gives no percentage at all: each report is nullopt rather than a
    // division by zero.
    QVERIFY(m.engine.RunUpdate(0).ok());
    QVERIFY(!m.host.percents.isEmpty());
    for (const auto& p : m.host.percents)
        QCOMPARE(p, std::nullopt);
    // The label still counts the bytes: the 4 bytes of "new1" out of 0.
    QCOMPARE(m.host.labels.last(), u"4 Byte out of 0 Byte were loaded."_s);
}

void TestInstallEngine::expandPathMacros_data() {
    QTest::addColumn<QString>("destFolder");
    QTest::addColumn<QString>("program");
    // An empty expectation means ExpandPathMacros must return an error.
    QTest::addColumn<QString>("expected"); // empty: refused

    const QString app = u"/x/app/"_s;
    // The macro is matched regardless of case, backslashes become '/', and every result ends in
    // exactly one '/'.
    QTest::newRow("macro in capitals") << u"%PROGRAM%\\bin"_s << app << u"/x/app/bin/"_s;
    QTest::newRow("windows alone") << u"%windows%"_s << app << u"/w/"_s;
    QTest::newRow("system, trailing separator") << u"%System%\\lib\\"_s << app << u"/s/lib/"_s;
    QTest::newRow("font") << u"%font%/x"_s << app << u"/f/x/"_s;
    // A "." segment is dropped, while any ".." is refused, even when it would stay inside the
    // folder.
    QTest::newRow("dot stays inside") << u"%program%\\.\\a"_s << app << u"/x/app/a/"_s;
    QTest::newRow("empty") << QString() << app << QString();
    QTest::newRow("empty program folder") << u"%program%"_s << QString() << QString();
    QTest::newRow("parent") << u"%program%\\..\\etc"_s << app << QString();
    QTest::newRow("parent at the end") << u"%program%\\bin\\.."_s << app << QString();
    QTest::newRow("absolute") << u"/etc"_s << app << QString();
    QTest::newRow("drive letter") << u"C:\\Windows"_s << app << QString();
    QTest::newRow("UNC") << u"\\\\server\\share"_s << app << QString();
    QTest::newRow("relative") << u"bin"_s << app << QString();
    // Text glued to the macro without a separator, a second macro, or a line break is refused.
    QTest::newRow("glued to the macro") << u"%program%x"_s << app << QString();
    QTest::newRow("second macro") << u"%program%\\%windows%"_s << app << QString();
    QTest::newRow("line break") << u"%program%\\a\nb"_s << app << QString();
}

void TestInstallEngine::expandPathMacros() {
    QFETCH(QString, destFolder);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    // The folders are given in the order program, windows, system, font, matching the rows:
    // %windows% becomes /w and %font% becomes /f.
    const MacroFolders folders{program, u"/w"_s, u"/s/"_s, u"/f"_s};
    Result<QString> folder = InstallPaths::ExpandPathMacros(destFolder, folders);
    QCOMPARE(folder.ok(), !expected.isEmpty());
    if (folder)
        QCOMPARE(*folder, expected);
}

void TestInstallEngine::machineFoldersAreTheUpdatersOwn_data() {
    QTest::addColumn<QString>("destFolder");
    // Both columns are paths relative to the tree.
    QTest::addColumn<QString>("landed");   // below the tree
    QTest::addColumn<QString>("notThere"); // below the tree: where the system would run or load it
    QTest::newRow("systemd's generators") << u"%system%\\systemd\\system-generators\\"_s
                                          << u"usr/local/lib/kvupdate/system/systemd/system-generators/gen"_s
                                          << u"usr/local/lib/systemd/system-generators/gen"_s;
    QTest::newRow("the loader's path") << u"%system%"_s << u"usr/local/lib/kvupdate/system/gen"_s
                                       << u"usr/local/lib/gen"_s;
    QTest::newRow("windows") << u"%windows%\\applications"_s << u"usr/local/share/kvupdate/windows/applications/gen"_s
                             << u"usr/local/share/applications/gen"_s;
    // %font% lands in the machine-wide share/fonts folder, not in the per-user one under home.
    QTest::newRow("fonts of the machine")
        << u"%font%"_s << u"usr/local/share/fonts/gen"_s << u"home/.local/share/fonts/gen"_s;
}

// A module for the system's folders lands in folders that the updater keeps for them, which
// neither systemd nor the loader look into, and a font where every user's desktop finds it.
void TestInstallEngine::machineFoldersAreTheUpdatersOwn() {
    QFETCH(QString, destFolder);
    QFETCH(QString, landed);
    QFETCH(QString, notThere);
    Machine m;
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(destFolder, u"gen"_s, action(u"{V1}"_s, u"1"_s, 3))))};
    QVERIFY(m.engine.RunUpdate(100).ok());
    // The module file lands where the row says, with the content of fid 3.
    QCOMPARE(readFile(m.tree.filePath(landed)), QByteArray("new3"));
    // Nothing appears in the folder the system itself would read.
    QVERIFY(!QFileInfo::exists(m.tree.filePath(notThere)));
}

void TestInstallEngine::hostileTargetsWriteNothing_data() {
    QTest::addColumn<QString>("destFolder");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("traversal in dest_folder") << u"%program%\\..\\..\\victim"_s << u"f"_s;
    QTest::newRow("traversal in filename") << u"%program%"_s << u"..\\..\\victim\\f"_s;
    QTest::newRow("filename with a folder") << u"%program%"_s << u"sub/f"_s;
    QTest::newRow("filename parent") << u"%program%"_s << u".."_s;
    // link and linkfile are symbolic links into victim, created by the test before the run.
    QTest::newRow("symbolic link on the way") << u"%program%\\link\\deeper"_s << u"f"_s;
    QTest::newRow("target is a symbolic link") << u"%program%"_s << u"linkfile"_s;
    QTest::newRow("right-to-left override in dest_folder") << u"%program%\\gpj\u202Eexe"_s << u"f"_s;
    QTest::newRow("isolate in filename") << u"%program%"_s << u"f\u2067"_s;
    // U+FFFD is the replacement character that decoding leaves for bytes that were not valid
    // UTF-8.
    QTest::newRow("bytes that were no UTF-8 in filename") << u"%program%"_s << u"f\uFFFD"_s;
}

// Refused before anything is written: no download, no file outside, no records.
void TestInstallEngine::hostileTargetsWriteNothing() {
    QFETCH(QString, destFolder);
    QFETCH(QString, fileName);
    Machine m;
    const QString victim = m.tree.path() + u"/victim"_s;
    QVERIFY(QDir().mkpath(victim));
    QVERIFY(QDir().mkpath(m.appDir()));
    // The links exist before the run, so the engine meets them on the way to the target.
    QVERIFY(QFile::link(victim, m.appDir() + u"/link"_s));
    QVERIFY(QFile::link(victim + u"/f"_s, m.appDir() + u"/linkfile"_s));
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(destFolder, fileName, action(u"{V1}"_s, u"1"_s, 1))))};
    QVERIFY(!m.engine.RunUpdate(100).ok());
    QVERIFY(m.source.fetches.isEmpty());
    // An empty victim folder shows that nothing was written through either link.
    QVERIFY(QDir(victim).isEmpty());
    QCOMPARE(m.version(), std::nullopt);
}

void TestInstallEngine::lockedTargetIsReplacedAtNextStart() {
    Machine m;
    // The apostrophe in the folder name exercises the quoting in the shell script.
    const QString target = m.appDir() + u"/it's here/tool"_s;
    QVERIFY(writeFile(target, "old"));
    const QFile::Permissions program = permissionsOfMode(0755);
    QVERIFY(QFile::setPermissions(target, program));
    // The fake marks the target as locked, so the engine cannot replace it during the run and must
    // defer the replacement.
    m.fake.lockedFiles().lock(target);
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(u"%program%\\it's here"_s, u"tool"_s, action(u"{V1}"_s, u"1"_s, 3))))};

    Result<InstallSummary> summary = m.engine.RunUpdate(100);
    QVERIFY(summary.ok());
    QVERIFY(summary->restartNeeded);
    QVERIFY(summary->text.endsWith(u"\r\r*** You will need to restart your computer to complete the update "
                                   "process. ***\r"_s));
    // The new file waits next to the target as target_temp_<stamp>.
    const QString replacement = target + u"_temp_"_s + Stamp;
    QCOMPARE(readFile(target), QByteArray("old"));
    QCOMPARE(readFile(replacement), QByteArray("new3"));
    // The version is recorded even though the replacement is deferred.
    QCOMPARE(m.version(), u"{V1}"_s);

    const QString script = m.fake.folders().programDir() + u"/updatebatch_"_s + Stamp + u".sh"_s;
    // Inside single quotes, each ' is written as '\'' : close the quote, add an escaped quote,
    // then reopen.
    const QString t = u"'"_s + m.appDir() + u"/it'\\''s here/tool'"_s;
    const QString r = u"'"_s + m.appDir() + u"/it'\\''s here/tool_temp_"_s + Stamp + u'\'';
    // The script clears the immutable and append flags, removes the target, copies the replacement
    // over it keeping its mode, and removes the replacement. It then clears the flags on the
    // script itself and prints a notice.
    const QStringList expected{
        u"#!/bin/sh"_s,
        u"chattr -i -a -- "_s + t + u" 2>/dev/null"_s,
        u"rm -f -- "_s + t,
        u"cp -f --preserve=mode -- "_s + r + u' ' + t,
        u"chattr -i -a -- "_s + r + u" 2>/dev/null"_s,
        u"rm -f -- "_s + r,
        u"chattr -i -a -- '"_s + script + u"' 2>/dev/null"_s,
        u"set +x"_s,
        u"if [ -t 1 ]; then clear; fi"_s,
        u"printf '%s\\n' '!!! Please close this window !!!'"_s,
        u"exit 0"_s,
    };
    QCOMPARE(QString::fromUtf8(readFile(script)).split(u'\n', Qt::SkipEmptyParts), expected);
    // The owner may execute the script, and others may neither read nor write it.
    QCOMPARE(QFileInfo(script).permissions() & (QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther),
             QFile::ExeOwner);
    // A RunOnce autostart entry named kvupdate_<stamp> runs the quoted script path.
    QCOMPARE(*m.fake.autostart().commandLine(platform::Hive::LocalMachine, platform::AutostartEntries::Kind::RunOnce,
                                             u"kvupdate_"_s + Stamp),
             u'"' + script + u'"');

    // The script does what it says, with the quote in the path.
    QProcess sh;
    // The lock exists only in the fake, so the real shell can carry out the replacement.
    sh.start(u"/bin/sh"_s, {script});
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(sh.exitCode(), 0);
    QCOMPARE(readFile(target), QByteArray("new3"));
    QVERIFY(!QFileInfo::exists(replacement));
    // A program stays a program: the replacement took the target's mode, and the copy keeps it.
    QCOMPARE(QFileInfo(target).permissions() & 0x7077, program);
}

void TestInstallEngine::lockedTargetPathsTheScriptRefuses_data() {
    QTest::addColumn<QString>("folder");
    // Each folder holds a character that could change the meaning of a shell line, and the engine
    // refuses it.
    QTest::newRow("double quote") << u"a\"b"_s;
    QTest::newRow("command substitution") << u"$(touch pwned)"_s;
    QTest::newRow("backquote") << u"`touch pwned`"_s;
}

void TestInstallEngine::lockedTargetPathsTheScriptRefuses() {
    QFETCH(QString, folder);
    Machine m;
    const QString target = m.appDir() + u'/' + folder + u"/tool"_s;
    QVERIFY(writeFile(target, "old"));
    m.fake.lockedFiles().lock(target);
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(u"%program%\\"_s + folder, u"tool"_s, action(u"{V1}"_s, u"1"_s, 3))))};
    QVERIFY(!m.engine.RunUpdate(100).ok());
    // The refusal comes before any download.
    QVERIFY(m.source.fetches.isEmpty());
    // No replacement file appears next to the target.
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{u"tool"_s});
    QVERIFY(m.runOnceValues().isEmpty());
    // No script is written into the program folder.
    QVERIFY(QDir(m.fake.folders().programDir()).isEmpty());
}

// The versions recorded before the error rely on their replacements: those still run.
void TestInstallEngine::replacementsBeforeAnErrorAreRegistered() {
    Machine m;
    const QString target = m.appDir() + u"/tool"_s;
    QVERIFY(writeFile(target, "old"));
    m.fake.lockedFiles().lock(target);
    // The file-name call for fid 9 fails, so the second module stops the run after the first has
    // already been deferred.
    m.service.failingFid = 9;
    m.dm.UpdateInfoLists() = {document(AppId, u"App"_s, {u"{V1}"_s},
                                       group(u"{G1}"_s, u"1"_s,
                                             module(u"%program%"_s, u"tool"_s, action(u"{V1}"_s, u"1"_s, 3)) +
                                                 module(u"%program%"_s, u"other"_s, action(u"{V1}"_s, u"1"_s, 9))))};
    Result<InstallSummary> summary = m.engine.RunUpdate(100);
    QVERIFY(!summary.ok());
    // Even the error tells the user to restart, because a replacement is pending.
    QVERIFY(summary.error().message.endsWith(u"*** You will need to restart your computer to complete the update "
                                             "process. ***"_s));
    QVERIFY(m.engine.restartNeeded());
    // The RunOnce entry and the script are kept for the replacement made before the error.
    QCOMPARE(m.runOnceValues(), QStringList{u"kvupdate_"_s + Stamp});
    QVERIFY(QFileInfo::exists(m.fake.folders().programDir() + u"/updatebatch_"_s + Stamp + u".sh"_s));
}

// A real immutable file (needs root and a file system with inode flags).
void TestInstallEngine::immutableTargetForReal() {
    // chattr is searched for only in the three system folders listed.
    const QString chattr = QStandardPaths::findExecutable(u"chattr"_s, {u"/usr/bin"_s, u"/bin"_s, u"/sbin"_s});
    if (chattr.isEmpty())
        QSKIP("chattr is missing");
    Machine m;
    // The fake locked-file check is replaced with AttributeLockedFiles, so the engine sees the
    // real immutable flag.
    m.fake.platform().setLockedFiles(std::make_unique<platform::AttributeLockedFiles>());
    const QString target = m.appDir() + u"/tool"_s;
    QVERIFY(writeFile(target, "old"));
    if (QProcess::execute(chattr, {u"+i"_s, target}) != 0)
        QSKIP("cannot make a file immutable here (needs root and inode flags)");
    // The guard clears the flag even when a check fails, so the temporary tree can be removed.
    auto unlock = qScopeGuard([&] { QProcess::execute(chattr, {u"-i"_s, target}); });
    m.dm.UpdateInfoLists() = {
        document(AppId, u"App"_s, {u"{V1}"_s},
                 group(u"{G1}"_s, u"1"_s, module(u"%program%"_s, u"tool"_s, action(u"{V1}"_s, u"1"_s, 3))))};
    Result<InstallSummary> summary = m.engine.RunUpdate(100);
    QVERIFY2(summary.ok(), summary ? "" : qPrintable(summary.error().message));
    QVERIFY(summary->restartNeeded);
    QCOMPARE(readFile(target), QByteArray("old"));

    const QString script = m.fake.folders().programDir() + u"/updatebatch_"_s + Stamp + u".sh"_s;
    // The script itself clears the flag before replacing the file.
    QCOMPARE(QProcess::execute(u"/bin/sh"_s, {script}), 0);
    QCOMPARE(readFile(target), QByteArray("new3"));
    QVERIFY(!QFileInfo::exists(target + u"_temp_"_s + Stamp));
}

void TestInstallEngine::downloadLimitsFromTheMachineKey_data() {
    // An invalid QVariant stores nothing, which leaves the value absent.
    QTest::addColumn<QVariant>("limit"); // an int is stored as an integer, a string as text
    QTest::addColumn<QVariant>("time");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<int>("seconds");
    QTest::newRow("none: 1 KiB/s for a minute") << QVariant() << QVariant() << 1024 << 60;
    QTest::newRow("set by the administrator") << QVariant(4096) << QVariant(20) << 4096 << 20;
    // Values that are not positive, or stored as text, fall back to 1024 bytes per second for 60
    // seconds.
    QTest::newRow("not positive") << QVariant(0) << QVariant(-5) << 1024 << 60;
    QTest::newRow("of another type") << QVariant(u"4096"_s) << QVariant(u"20"_s) << 1024 << 60;
}

// The low-speed limit of downloads is a typed setting of the machine-wide key.
void TestInstallEngine::downloadLimitsFromTheMachineKey() {
    QFETCH(QVariant, limit);
    QFETCH(QVariant, time);
    QFETCH(int, bytesPerSecond);
    QFETCH(int, seconds);
    Machine m;
    platform::Registry registry(m.fake.platform(), platform::Hive::LocalMachine);
    QVERIFY(registry.openKey(keys::machineKey, true).ok());
    // An int is written as an integer value, any other valid variant as a string, and an invalid
    // one is skipped.
    const auto store = [&registry](const QString& name, const QVariant& value) {
        if (value.typeId() == QMetaType::Int)
            QVERIFY(registry.writeInteger(name, value.toInt()).ok());
        else if (value.isValid())
            QVERIFY(registry.writeString(name, value.toString()).ok());
    };
    store(DownloadLimits::DownloadLowSpeedLimitName, limit);
    store(DownloadLimits::DownloadLowSpeedTimeName, time);
    // load reads both values from the machine key of the fake platform.
    const DownloadLimits limits = DownloadLimits::load(m.fake.platform());
    QCOMPARE(limits.lowSpeedBytesPerSecond, bytesPerSecond);
    QCOMPARE(limits.lowSpeedSeconds, seconds);
}

// Creates a main without a GUI application; the moc include is needed because the class with
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestInstallEngine)
#include "tst_installengine.moc"
