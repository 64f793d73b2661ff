/*
 * Runs the install engine end to end against an update server started as a separate process.
 * initTestCase lays out a repository with two tool versions, a zipped readme and an application
 * description. startServer launches the server on that repository and reads the port it prints.
 * Each install row then fetches the update info over HTTP, stores group 1 as the selection, and
 * runs the engine over a fake platform whose folders are rooted in a temporary tree. A fail rule
 * makes the server drop or refuse one download, and the row then checks that the first version
 * stays recorded and the old readme stays in place. cleanup kills the server after every row.
 */
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/registry/Registry.h"
#include "tests/support/files/TestFiles.h"
#include "tests/updater/doubles/InstallFakes.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/install/HttpModuleFileSource.h"
#include "updater_app/core/install/InstallEngine.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/service/UpdaterService.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace kv;
using namespace kv::updater;
using namespace kv::updater::test;
using namespace Qt::StringLiterals;

namespace {

// Set as the fake clock's time, it comes back as the suffix of the backup that the backup update
// mode leaves, readme.txt.bak_ followed by it.
const QString Stamp = u"20260102030405"_s;
const QByteArray tool1 = "tool, first version";
// 300000 bytes of 't', so the second tool version differs from the first in size as well as
// content and makes up most of the total passed to RunUpdate.
const QByteArray tool2 = QByteArray(300000, 't');
const QByteArray readme = "read me, second version\n";

using kv::test::readFile;
using kv::test::writeFile;

// Builds a zip at path holding one entry with the given name and data, truncating any existing
// file; returns false if libzip cannot open, add or write it. zip_source_buffer gets 0 as its free
// flag, so the bytes stay owned by data, which must live until zip_close writes the archive.
bool writeZip(const QString& path, const QString& entry, const QByteArray& data) {
    int error = 0;
    zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    // On a failed add the archive is discarded rather than closed, so its pending changes are not
    // written.
    if (zip_file_add(archive, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

} // namespace

// The install run end to end against the update server as a process: the web service names
// the files, they come over HTTP (a plain file and a zip archive), and the walk puts them in
// place; a dropped connection mid-run costs no old file and records no version.
class TestInstallServer final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void install_data();
    void install();

private:
    bool startServer(const QString& failRule);

    // Holds the files the server serves; laid out once by initTestCase and removed with the test
    // object.
    QTemporaryDir m_repository;
    // One server run per data row: started by startServer, killed by cleanup.
    QProcess m_server;
    // The port the server printed on its first output line; 0 until a start succeeds.
    quint16 m_port = 0;
};

void TestInstallServer::initTestCase() {
    const QString root = m_repository.path();
    QVERIFY(writeFile(root + u"/tool/files/tool-1.bin"_s, tool1));
    QVERIFY(writeFile(root + u"/tool/files/tool-2.bin"_s, tool2));
    QVERIFY(writeZip(root + u"/tool/files/readme.zip"_s, u"readme.txt"_s, readme));
    // The application description the server hands out. V1 installs tool-1.bin as bin/tool. V2
    // installs tool-2.bin, backs up readme.txt and replaces it from the zip, and deletes old.dat.
    // Both spellings %program% and %PROGRAM% end up in the application folder in the successful
    // row.
    QVERIFY(writeFile(root + u"/tool/app.json"_s, uR"({
        "aid": "3", "clsid": "{APP}", "title": "Tool", "versions": ["{V1}", "{V2}"],
        "groups": [{"gid": 1, "clsid": "{G1}", "title": "Program", "description": "The tool", "required": true,
            "modules": [
                {"dest_folder": "%program%\\bin", "filename": "tool", "actions": [
                    {"version": "{V1}", "updatemode": "install", "fid": 1, "file": "tool-1.bin"},
                    {"version": "{V2}", "updatemode": "install", "fid": 2, "file": "tool-2.bin"}]},
                {"dest_folder": "%PROGRAM%", "filename": "readme.txt", "actions": [
                    {"version": "{V2}", "updatemode": "backup", "fid": 3, "file": "readme.zip"}]},
                {"dest_folder": "%program%", "filename": "old.dat", "actions": [
                    {"version": "{V2}", "updatemode": "delete"}]}]}]
    })"_s.toUtf8()));
}

// Runs after every row, so a row that stops at a failed check leaves no server behind;
// waitForFinished reaps it before the next row reuses the same QProcess.
void TestInstallServer::cleanup() {
    m_server.kill();
    m_server.waitForFinished();
}

// Starts the server on the repository, adding --fail and the rule when one is given, and waits up
// to 10 seconds per read for the first line. Returns false if the process does not start, prints
// nothing in time, or prints no positive port number; toUShort gives 0 for text that is no number
// or is above 65535.
bool TestInstallServer::startServer(const QString& failRule) {
    QStringList arguments{m_repository.path()};
    if (!failRule.isEmpty())
        arguments << u"--fail"_s << failRule;
    m_server.setProgram(QStringLiteral(UPDATE_SERVER_EXE));
    m_server.setArguments(arguments);
    m_server.start();
    if (!m_server.waitForStarted())
        return false;
    // canReadLine turns true only once a whole line has arrived, so partial output keeps the loop
    // waiting.
    while (!m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(10000))
            return false;
    }
    m_port = m_server.readLine().trimmed().toUShort();
    return m_port > 0;
}

// Three rows: no rule, the zip download dropped, and the second tool version answered with 404.
// Each rule names a path under /files/ and what the server does with it.
void TestInstallServer::install_data() {
    QTest::addColumn<QString>("failRule");
    QTest::newRow("everything arrives") << QString();
    QTest::newRow("connection dropped mid-run") << u"/files/tool/readme.zip drop"_s;
    QTest::newRow("file answered 404") << u"/files/tool/tool-2.bin status 404"_s;
}

void TestInstallServer::install() {
    QFETCH(QString, failRule);
    QVERIFY(startServer(failRule));
    // The server listens on loopback at the port it reported.
    const QString base = u"http://127.0.0.1:%1"_s.arg(m_port);

    QTemporaryDir tree;
    const QString app = tree.filePath(u"opt/app"_s);
    // The installed first version: readme.txt to be backed up, old.dat to be deleted and bin/tool
    // to be overwritten.
    QVERIFY(writeFile(app + u"/readme.txt"_s, "read me, first version\n"));
    QVERIFY(writeFile(app + u"/old.dat"_s, "old"));
    QVERIFY(writeFile(app + u"/bin/tool"_s, "tool, installed"));

    fake::FakePlatform fake;
    fake.folders().setRoot(tree.path());
    fake.clock().set(QDateTime::fromString(Stamp, u"yyyyMMddHHmmss"_s));
    // A real curl client replaces the fake HTTP, since the files come from the server process.
    fake.platform().setHttp(std::make_unique<platform::CurlHttpClientFactory>());
    DirectMachineStateWriter writer(fake.platform(), tree.filePath(u"opt/program"_s));
    T_dm dm(fake.platform(), writer);
    dm.DataModuleCreate();
    dm.siLangDispatcher().setActiveLanguage(T_dm::English);
    {
        // The engine needs the {APP} key to exist with apppath pointing into the tree; the scope
        // closes this handle before the engine runs.
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        QVERIFY(registry.openKey(keys::machineKey + u"{APP}"_s, true).ok());
        QVERIFY(registry.writeString(keys::apppath, app).ok());
    }
    // The web service address, an empty second address, and the file base; downloads go below
    // base/files/, which is what the fail rules name.
    const ServiceAddresses addresses{base + u"/wsdl/Ikvupdater"_s, QString(), base + u"/files/"_s};
    const std::shared_ptr<Ikvupdater> service = GetUpdaterService(fake.platform().http(), addresses);
    Result<QStringList> info = service->GetUpdateInfo({u"{APP}@client"_s, QString()}, false);
    // The ternary reads error() only when the call failed.
    QVERIFY2(info.ok(), info ? "" : qPrintable(info.error().message));
    // Marks group 1 as chosen in the returned document; the engine takes its work from
    // UpdateInfoLists.
    Result<QStringList> chosen = UpdateInfoDocument::storeSelection(*info, {u"1"_s});
    QVERIFY(chosen.ok());
    dm.UpdateInfoLists() = {*chosen};

    HttpModuleFileSource files(fake.platform().http(), fake.platform().clock(), addresses.defHTTP, DownloadLimits{});
    RecordingHost host;
    InstallEngine engine(fake.platform(), dm, *service, files, host);
    // The bytes the run should move: both tool files plus the zip as it lies on disk, not the
    // unpacked readme. For example 19 + 300000 + the zip's size.
    const qint64 total =
        tool1.size() + tool2.size() + QFileInfo(m_repository.filePath(u"tool/files/readme.zip"_s)).size();
    Result<InstallSummary> summary = engine.RunUpdate(total);

    // Opened read-only after the run to see which version the engine recorded.
    platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
    QVERIFY(registry.openKeyReadOnly(keys::machineKey + u"{APP}"_s).ok());
    if (failRule.isEmpty()) {
        QVERIFY2(summary.ok(), summary ? "" : qPrintable(summary.error().message));
        QCOMPARE(readFile(app + u"/bin/tool"_s), tool2);
        QCOMPARE(readFile(app + u"/readme.txt"_s), readme);
        // The replaced readme survives under readme.txt.bak_ plus the clock stamp.
        QCOMPARE(readFile(app + u"/readme.txt.bak_"_s + Stamp), QByteArray("read me, first version\n"));
        QVERIFY(!QFileInfo::exists(app + u"/old.dat"_s));
        QCOMPARE(*registry.readString(keys::version), u"{V2}"_s);
        // DoneBytes equals the total above, so each downloaded byte is counted exactly once.
        QCOMPARE(engine.DoneBytes(), total);
        // Progress ends at 100 and the host saw a single status, installed.
        QCOMPARE(host.percents.last(), std::optional<int>(100));
        QCOMPARE(host.statuses, QStringList{u"installed"_s});
        // Nothing but the files themselves stays behind: no download or extraction leftovers.
        QCOMPARE(QDir(app).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"bin"_s, u"readme.txt"_s, u"readme.txt.bak_"_s + Stamp}));
    } else {
        // Both failing rows break a V2 file, so the run fails after V1 has fully finished.
        QVERIFY(!summary.ok());
        // The first version came in whole; the second, which failed, is not recorded.
        QCOMPARE(*registry.readString(keys::version), u"{V1}"_s);
        // readme.txt is touched only by V2, so it keeps its first-version content in both failing
        // rows.
        QCOMPARE(readFile(app + u"/readme.txt"_s), QByteArray("read me, first version\n"));
        QCOMPARE(host.statuses, QStringList{u"update ..."_s});
        // Only file names are checked here, by substring, unlike the full listing compared on
        // success.
        const QStringList left = QDir(app).entryList(QDir::Files);
        for (const QString& name : left)
            QVERIFY2(!name.contains(u"_temp"_s) && !name.contains(u"download"_s), qPrintable(name));
    }
}

// Generates main with a QCoreApplication; the .moc include adds the meta-object code for the class
// defined in this .cpp.
QTEST_GUILESS_MAIN(TestInstallServer)
#include "tst_installserver.moc"
