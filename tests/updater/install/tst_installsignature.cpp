/*
 * Checks update mode 5 with real signatures. initTestCase makes two signing identities and copies
 * only the maker's certificate into the trusted folder. Each modeFive row writes a shell script
 * that creates a marker file when run, then signs it or leaves it unsigned and may damage the
 * result. The file reaches the install engine through an in-memory source, while signatures are
 * checked by OpenSSL against the trusted folder and programs start for real. A passing row shows
 * the file replaced, the script run and the version recorded; a failing row shows the old file, no
 * marker, no version and no extra files.
 */
#include "SigningFixture.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/OpenSslCodeSignatureCheck.h"
#include "platform/linux/SpawnProcessRunner.h"
#include "platform/registry/Registry.h"
#include "tests/support/files/TestFiles.h"
#include "tests/updater/doubles/InstallFakes.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/install/InstallEngine.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::updater;
using namespace kv::updater::test;
using namespace Qt::StringLiterals;

// Update mode 5 with real signatures made by kvsign: a program replaces the old one and
// runs only when a trusted signer vouches for every byte of it.
class TestInstallSignature final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void modeFive_data();
    void modeFive();

private:
    // Holds keys and trusted for the whole test, so the identities' files stay valid across rows.
    QTemporaryDir m_dir;
    std::unique_ptr<SigningFixture> m_fixture;
    // Only this identity's certificate is trusted; m_stranger signs properly but with a
    // certificate the check does not know.
    SigningFixture::Identity m_maker;
    SigningFixture::Identity m_stranger;
};

namespace {
using kv::test::readFile;
} // namespace

void TestInstallSignature::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(u"keys"_s)));
    m_fixture = std::make_unique<SigningFixture>(m_dir.filePath(u"keys"_s));
    m_maker = m_fixture->makeIdentity(u"maker"_s, {.serial = 10});
    m_stranger = m_fixture->makeIdentity(u"stranger"_s, {.serial = 30});
    QVERIFY(QDir().mkpath(m_dir.filePath(u"trusted"_s)));
    // Trust is granted by placing the certificate in the folder OpenSslCodeSignatureCheck is later
    // given.
    QVERIFY(QFile::copy(m_maker.cert, m_dir.filePath(u"trusted/maker.pem"_s)));
}

// Only the untouched file signed by the maker installs. tamper flips one byte and truncate cuts
// the last 40.
void TestInstallSignature::modeFive_data() {
    QTest::addColumn<QString>("signer"); // empty: no signature
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("installed");
    QTest::newRow("signed by the maker") << u"maker"_s << QString() << true;
    QTest::newRow("no signature") << QString() << QString() << false;
    QTest::newRow("broken signature") << u"maker"_s << u"tamper"_s << false;
    QTest::newRow("truncated file") << u"maker"_s << u"truncate"_s << false;
    QTest::newRow("unknown signer") << u"stranger"_s << QString() << false;
}

void TestInstallSignature::modeFive() {
    QFETCH(QString, signer);
    QFETCH(QString, damage);
    QFETCH(bool, installed);

    QTemporaryDir tree;
    const QString appDir = tree.filePath(u"opt/app"_s);
    // setup is the file the module replaces, starting with the content old.
    const QString target = appDir + u"/setup"_s;
    // The script writes here when executed, so the file's existence shows the program ran.
    const QString marker = tree.filePath(u"ran"_s);
    QVERIFY(QDir().mkpath(appDir));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }

    // The module file as the server would hand it out.
    const QString plain = tree.filePath(u"setup.plain"_s);
    {
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The padding is a shell comment line, so it lengthens the file without changing what the
        // script does.
        file.write("#!/bin/sh\necho ran > '" + QFile::encodeName(marker) + "'\n" + QByteArray(2000, '#') + '\n');
    }
    const QString signedFile = tree.filePath(u"setup.signed"_s);
    if (signer.isEmpty())
        QVERIFY(QFile::copy(plain, signedFile));
    else
        QVERIFY(SigningFixture::sign(signer == u"maker"_s ? m_maker : m_stranger, plain, signedFile));
    QByteArray content = readFile(signedFile);
    if (damage == u"tamper"_s)
        content[20] = content[20] == 'x' ? 'y' : 'x';
    if (damage == u"truncate"_s)
        content.chop(40);

    fake::FakePlatform fake;
    fake.folders().setRoot(tree.path());
    // OpenSslCodeSignatureCheck reads the trusted folder, and SpawnProcessRunner starts real
    // processes.
    fake.platform().setCodeSignatures(
        std::make_unique<platform::OpenSslCodeSignatureCheck>(m_dir.filePath(u"trusted"_s)));
    fake.platform().setProcessRunner(std::make_unique<platform::SpawnProcessRunner>());
    DirectMachineStateWriter writer(fake.platform(), tree.filePath(u"opt/program"_s));
    T_dm dm(fake.platform(), writer);
    dm.DataModuleCreate();
    {
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        QVERIFY(registry.openKey(keys::machineKey + u"{A}"_s, true).ok());
        QVERIFY(registry.writeString(keys::apppath, appDir).ok());
    }
    // A one-module description: setup in %program% with update mode 5, fid 1, and filesize set to
    // the length of the possibly damaged content. The declared size therefore matches in every
    // row, and only the signature check can refuse the file.
    dm.UpdateInfoLists() = {{uR"(<application aid="1"><title>App</title><clsid>{A}</clsid>
        <versions><version><clsid>{V}</clsid></version></versions>
        <groups><group gid="1"><required>1</required><clsid>{G}</clsid><modules><module>
        <dest_folder>%program%</dest_folder><filename>setup</filename>
        <moduleaction version="{V}"><updatemode>5</updatemode><fid>1</fid><filesize>%1</filesize></moduleaction>
        </module></modules></group></groups><update>1</update></application>)"_s.arg(content.size())}};
    FakeFileNames service;
    MemoryFileSource source;
    source.files.insert(u"module1.bin"_s, content);
    RecordingHost host;
    // RunUpdate is given the exact byte count of the one file.
    InstallEngine engine(fake.platform(), dm, service, source, host);

    Result<InstallSummary> summary = engine.RunUpdate(content.size());
    QCOMPARE(summary.ok(), installed);
    // A refused file leaves the old content in place.
    QCOMPARE(readFile(target), installed ? content : QByteArray("old"));
    QCOMPARE(QFileInfo::exists(marker), installed);
    // In every row only setup remains in the folder, so neither a download nor a rejected copy is
    // left behind.
    QCOMPARE(QDir(appDir).entryList(QDir::Files), QStringList{u"setup"_s});
    platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
    QVERIFY(registry.openKeyReadOnly(keys::machineKey + u"{A}"_s).ok());
    // A version is recorded only when the install succeeded.
    QCOMPARE(registry.readString(keys::version).ok(), installed);
}

QTEST_GUILESS_MAIN(TestInstallSignature)
#include "tst_installsignature.moc"
