/*
 * Tests OpenSslCodeSignatureCheck and SpawnProcessRunner against files signed by kvsign.
 * initTestCase makes every identity once under a shared temporary folder. Each verify row signs
 * the script through signedCopy, may damage or remove the result, and builds a trusted folder
 * holding only the chosen signers' certificates. It then compares the check's outcome or error
 * code with the row. Further tests check that only regular files are read, that the verified
 * descriptor holds the unsigned content and ignores later writes at the path, and that running the
 * verified program ignores a swap at that path.
 */
#include "SigningFixture.h"
#include "platform/UniqueFd.h"
#include "platform/linux/OpenSslCodeSignatureCheck.h"
#include "platform/linux/SpawnProcessRunner.h"
#include "tests/support/files/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <map>
#include <unistd.h>

using kv::Error;
using kv::platform::OpenSslCodeSignatureCheck;
using kv::platform::SpawnProcessRunner;
using kv::platform::VerifiedProgram;

// Signatures made by kvsign with keys and certificates made here, checked against a
// trusted folder of this test's choosing. Only a file whose every byte the trusted signer
// vouches for may run, and what runs is what was checked.
class TestCodeSignature final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verify_data();
    void verify();
    void onlyAFileIsChecked_data();
    void onlyAFileIsChecked();
    void checkedCopyIsTheSignedContent();
    void runsTheCheckedCopy_data();
    void runsTheCheckedCopy();

private:
    // Folder of trusted certificates for one row, holding exactly the listed signers.
    QString trustedFolder(const QString& name, const QStringList& signers);
    // Signs content by the named identity and returns the signed file's path, or an empty string
    // when writing or signing failed.
    QString signedCopy(const QString& name, const QByteArray& content, const QString& signer,
                       const QStringList& options = {});

    QTemporaryDir m_dir;
    std::unique_ptr<SigningFixture> m_fixture;
    // Identities by name. Specs keep pointers into this map, which stay valid because std::map
    // never moves its elements on insertion.
    std::map<QString, SigningFixture::Identity> m_identities;
};

namespace {

// How verify spoils the signed file before checking it.
enum class Damage { None, Unsigned, Missing, Tamper, BrokenSignature, DamagedTrailer, Truncate };
// Marks rows that must pass; other rows hold an Error::Code cast to int.
constexpr int verifies = -1;

using kv::test::readFile;
using kv::test::writeFile;

// Reads from offset 0 with pread, so the whole content is returned whatever the descriptor's
// current offset is, and that offset does not move. Reading stops at end of file or on error.
QByteArray contentOf(int descriptor) {
    QByteArray content;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (n <= 0)
            return content;
        content.append(buffer, n);
        offset += n;
    }
}

// Writes "verified" and the working directory into the file named by its first argument. The 4000
// '#' bytes bring the script to 4041 bytes, so cutting 2000 bytes ends inside the content, not the
// signature.
const QByteArray scriptContent = QByteArrayLiteral("#!/bin/sh\necho verified \"$(pwd)\" > \"$1\"\n") +
                                 QByteArray(4000, '#') + QByteArrayLiteral("\n");

} // namespace

// Lets a Damage value sit in a test data column and be read with QFETCH.
Q_DECLARE_METATYPE(Damage)

void TestCodeSignature::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("keys")));
    // Every PEM file goes under keys, which onlyAFileIsChecked also uses as a folder path.
    m_fixture = std::make_unique<SigningFixture>(m_dir.filePath(QStringLiteral("keys")));
    auto make = [this](const QString& name, const SigningFixture::CertificateSpec& spec) {
        m_identities[name] = m_fixture->makeIdentity(name, spec);
    };
    make(QStringLiteral("maker"), {.serial = 10});
    make(QStringLiteral("authority"), {.serial = 20, .authority = true});
    // The authority is made first, because makeIdentity reads its PEM files to sign this
    // certificate.
    make(QStringLiteral("issued"), {.serial = 21, .issuer = &m_identities[QStringLiteral("authority")]});
    make(QStringLiteral("stranger"), {.serial = 30});
    // The forger's certificate is self-signed with a new key but carries the maker's subject,
    // serial and key identifier.
    make(QStringLiteral("forger"), {.impersonate = &m_identities[QStringLiteral("maker")]});
    // Valid from 60 days ago until one day ago, so it has already expired.
    make(QStringLiteral("expired"), {.serial = 40, .validFromDays = -60, .validToDays = -1});
    // Valid only from two days ahead.
    make(QStringLiteral("future"), {.serial = 41, .validFromDays = 2, .validToDays = 60});
}

// Each signer's certificate is copied as <signer>.pem. QFile::copy never overwrites, so a folder
// name used again keeps the certificates from its first call.
QString TestCodeSignature::trustedFolder(const QString& name, const QStringList& signers) {
    const QString folder = m_dir.filePath(QStringLiteral("trusted-") + name);
    QDir().mkpath(folder);
    for (const QString& signer : signers)
        QFile::copy(m_identities.at(signer).cert, folder + QLatin1Char('/') + signer + QStringLiteral(".pem"));
    return folder;
}

// The unsigned content stays in <name>.plain, and the signed result goes to <name>. An empty
// signer copies the content unsigned, which gives the "no signature" row.
QString TestCodeSignature::signedCopy(const QString& name, const QByteArray& content, const QString& signer,
                                      const QStringList& options) {
    const QString plain = m_dir.filePath(name + QStringLiteral(".plain"));
    const QString path = m_dir.filePath(name);
    if (!writeFile(plain, content))
        return {};
    if (signer.isEmpty())
        QFile::copy(plain, path);
    else if (!SigningFixture::sign(m_identities.at(signer), plain, path, options))
        return {};
    return path;
}

void TestCodeSignature::verify_data() {
    QTest::addColumn<QString>("signer");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QStringList>("trusted");
    QTest::addColumn<int>("expected");

    const QStringList maker{QStringLiteral("maker")};
    const QString noCert = QStringLiteral("--no-cert");
    const QString keyId = QStringLiteral("--key-id");
    // Wrong signers, altered content or a broken signature must give AccessDenied.
    const auto denied = static_cast<int>(Error::Code::AccessDenied);
    // A file whose signature trailer cannot be found or parsed must give BadFormat.
    const auto unsigned_ = static_cast<int>(Error::Code::BadFormat);
    // clang-format off
    QTest::newRow("self-signed signer trusted") << "maker" << QStringList{} << Damage::None << 0 << maker << verifies;
    QTest::newRow("issued by a trusted authority") << "issued" << QStringList{} << Damage::None << 0
        << QStringList{QStringLiteral("authority")} << verifies;
    // With the certificate left out, the check must find the signer's own certificate among the
    // trusted ones, even with an unrelated stranger present.
    QTest::newRow("certificate left out, signer trusted") << "issued" << QStringList{noCert} << Damage::None << 0
        << QStringList{QStringLiteral("stranger"), QStringLiteral("issued")} << verifies;
    QTest::newRow("signer named by key id") << "maker" << QStringList{keyId, noCert} << Damage::None << 0 << maker
        << verifies;
    QTest::newRow("no signature") << "" << QStringList{} << Damage::Unsigned << 0 << maker << unsigned_;
    QTest::newRow("missing file") << "maker" << QStringList{} << Damage::Missing << 0 << maker
        << static_cast<int>(Error::Code::NotFound);
    // Cuts of 1, 30, 100 and 2000 bytes end in the trailer, the signature and the content; each
    // must read as unsigned, not as a bad signature.
    QTest::newRow("truncated by 1 byte") << "maker" << QStringList{} << Damage::Truncate << 1 << maker << unsigned_;
    QTest::newRow("truncated into the trailer") << "maker" << QStringList{} << Damage::Truncate << 30 << maker
        << unsigned_;
    QTest::newRow("truncated into the signature") << "maker" << QStringList{} << Damage::Truncate << 100 << maker
        << unsigned_;
    QTest::newRow("truncated into the content") << "maker" << QStringList{} << Damage::Truncate << 2000 << maker
        << unsigned_;
    QTest::newRow("content changed after signing") << "maker" << QStringList{} << Damage::Tamper << 0 << maker
        << denied;
    QTest::newRow("signature damaged") << "maker" << QStringList{} << Damage::BrokenSignature << 0 << maker << denied;
    QTest::newRow("trailer damaged") << "maker" << QStringList{} << Damage::DamagedTrailer << 0 << maker << unsigned_;
    QTest::newRow("unknown signer") << "stranger" << QStringList{} << Damage::None << 0 << maker << denied;
    QTest::newRow("unknown signer, certificate left out") << "stranger" << QStringList{noCert} << Damage::None << 0
        << maker << denied;
    // A matching name and serial are not enough; the signature must verify with a trusted
    // certificate's key.
    QTest::newRow("trusted signer's name and serial, other key") << "forger" << QStringList{} << Damage::None << 0
        << maker << denied;
    QTest::newRow("trusted signer's key id, other key") << "forger" << QStringList{keyId, noCert} << Damage::None
        << 0 << maker << denied;
    QTest::newRow("signer's certificate expired") << "expired" << QStringList{} << Damage::None << 0
        << QStringList{QStringLiteral("expired")} << denied;
    QTest::newRow("signer's certificate not yet valid") << "future" << QStringList{} << Damage::None << 0
        << QStringList{QStringLiteral("future")} << denied;
    QTest::newRow("empty trusted folder") << "maker" << QStringList{} << Damage::None << 0 << QStringList{} << denied;
    // clang-format on
}

void TestCodeSignature::verify() {
    QFETCH(QString, signer);
    QFETCH(QStringList, options);
    QFETCH(Damage, damage);
    QFETCH(int, cut);
    QFETCH(QStringList, trusted);
    QFETCH(int, expected);

    // Spaces in the row tag become underscores, so each row gets its own signed file and trusted
    // folder.
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QString path = signedCopy(row, scriptContent, signer, options);
    QVERIFY(!path.isEmpty());
    QByteArray bytes = readFile(path);
    // The last 40 bytes are taken to be the trailer that follows the signature.
    const qsizetype trailerStart = bytes.size() - 40;
    switch (damage) {
    case Damage::Tamper:
        // Byte 20 lies in the script's echo line, inside the signed content.
        bytes[20] = 'X';
        break;
    case Damage::BrokenSignature:
        // The signer's signature value closes the DER structure.
        bytes[trailerStart - 5] ^= 0x55;
        break;
    case Damage::DamagedTrailer:
        // Byte 2 of the trailer is overwritten, so the trailer itself no longer parses.
        bytes[trailerStart + 2] = 1;
        break;
    case Damage::Truncate:
        bytes.chop(cut);
        break;
    case Damage::Missing:
        QVERIFY(QFile::remove(path));
        break;
    case Damage::None:
    case Damage::Unsigned:
        break;
    }
    // A removed file is not written back, so the check must report NotFound.
    if (damage != Damage::Missing)
        QVERIFY(writeFile(path, bytes));

    OpenSslCodeSignatureCheck check(trustedFolder(row, trusted));
    const auto verified = check.verify(path);
    if (expected == verifies) {
        QVERIFY2(verified.ok(), verified.ok() ? "" : qPrintable(verified.error().message));
        // A passing check must hand back an open descriptor, the path it checked and a non-empty
        // signer.
        QVERIFY(verified->descriptor() >= 0);
        QCOMPARE(verified->path(), path);
        QVERIFY(!verified->signer().isEmpty());
    } else {
        QVERIFY(!verified.ok());
        QCOMPARE(static_cast<int>(verified.error().code), expected);
    }
}

void TestCodeSignature::onlyAFileIsChecked_data() {
    QTest::addColumn<QString>("path");
    // A folder and a character device are both refused before being read.
    QTest::newRow("a folder") << m_dir.filePath(QStringLiteral("keys"));
    QTest::newRow("a device") << QStringLiteral("/dev/null");
}

// Anything but a regular file at the path is refused before a byte of it is read.
void TestCodeSignature::onlyAFileIsChecked() {
    QFETCH(QString, path);
    OpenSslCodeSignatureCheck check(trustedFolder(QStringLiteral("any"), {QStringLiteral("maker")}));
    const auto verified = check.verify(path);
    QVERIFY(!verified.ok());
    QCOMPARE(verified.error().code, kv::Error::Code::BadFormat);
    QVERIFY2(verified.error().message.endsWith(QStringLiteral(" is not a file")), qPrintable(verified.error().message));
}

// The checked copy holds the content without its signature, cannot be written by anyone,
// and stays as it was when the file at the path changes.
void TestCodeSignature::checkedCopyIsTheSignedContent() {
    const QString path = signedCopy(QStringLiteral("sealed"), scriptContent, QStringLiteral("maker"));
    OpenSslCodeSignatureCheck check(trustedFolder(QStringLiteral("sealed"), {QStringLiteral("maker")}));
    const auto verified = check.verify(path);
    QVERIFY2(verified.ok(), verified.ok() ? "" : qPrintable(verified.error().message));
    // The descriptor holds exactly the unsigned script, so the signature was stripped.
    QCOMPARE(contentOf(verified->descriptor()), scriptContent);

    // Reopening through /proc tests whether the file can be written at all, not just whether the
    // descriptor itself is read-only.
    const QByteArray reopen = "/proc/self/fd/" + QByteArray::number(verified->descriptor());
    const kv::platform::UniqueFd writable(::open(reopen.constData(), O_WRONLY));
    // Failing to open for writing is acceptable; if the open succeeds, the write itself must still
    // fail.
    if (writable.valid())
        QCOMPARE(::pwrite(writable.get(), "X", 1, 0), ssize_t{-1});
    // Rewriting the path afterwards must not show through the descriptor.
    QVERIFY(writeFile(path, QByteArrayLiteral("#!/bin/sh\necho swapped\n")));
    QCOMPARE(contentOf(verified->descriptor()), scriptContent);
}

void TestCodeSignature::runsTheCheckedCopy_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("expected");

    // touch is signed and false is the replacement. Exit code 0 and a created output file show
    // that touch ran, since false exits with 1.
    const QByteArray touch = readFile(QStringLiteral("/usr/bin/touch"));
    const QByteArray falseProgram = readFile(QStringLiteral("/usr/bin/false"));
    QTest::newRow("shell script") << scriptContent << QByteArrayLiteral("#!/bin/sh\necho swapped > \"$1\"\n")
                                  << QByteArrayLiteral("verified");
    QTest::newRow("program") << touch << falseProgram << QByteArray();
}

// After the check another process puts a different program at the path, by writing into
// the file and by renaming another over it: what starts is still the checked one, in the
// program's folder.
void TestCodeSignature::runsTheCheckedCopy() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, expected);

    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("app folder")));
    const QString name = QStringLiteral("app folder/") +
                         QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString path = signedCopy(name, content, QStringLiteral("maker"));
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
    OpenSslCodeSignatureCheck check(trustedFolder(QStringLiteral("run"), {QStringLiteral("maker")}));
    const auto verified = check.verify(path);
    QVERIFY2(verified.ok(), verified.ok() ? "" : qPrintable(verified.error().message));

    const QString swapped = path + QStringLiteral(".swap");
    QVERIFY(writeFile(swapped, replacement));
    // The shell first overwrites the file in place with cat, then renames an executable copy over
    // the path, covering both ways of swapping.
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                                           QStringLiteral("cat \"$1\" > \"$2\"; cp \"$1\" \"$2.new\"; "
                                                                          "chmod +x \"$2.new\"; mv \"$2.new\" \"$2\""),
                                                           QStringLiteral("swap"), swapped, path}),
             0);
    // Confirms the path now really holds the replacement before the run.
    QCOMPARE(readFile(path), replacement);

    const QString output = m_dir.filePath(QStringLiteral("output-") + QString::fromLatin1(QTest::currentDataTag()));
    SpawnProcessRunner runner;
    const auto exitCode = runner.runVerifiedAndWait(*verified, {output});
    QVERIFY2(exitCode.ok(), exitCode.ok() ? "" : qPrintable(exitCode.error().message));
    QCOMPARE(*exitCode, 0);
    QVERIFY(QFile::exists(output));
    if (!expected.isEmpty())
        QCOMPARE(readFile(output), expected + ' ' + QFile::encodeName(QFileInfo(path).absolutePath()) + '\n');
}

QTEST_GUILESS_MAIN(TestCodeSignature)
#include "tst_codesignature.moc"
