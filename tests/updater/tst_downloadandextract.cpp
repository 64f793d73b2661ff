/*
 * Tests DownloadAndExtract end to end against a real update-server process and, for request
 * details, a loopback HTTP server. Each test fetches a name below a download base, may unpack a
 * one-entry zip, and checks that the result replaces the target only on success. initTestCase
 * builds the repository's files once (plain, non-ASCII name, large, good and bad zips) and then
 * starts the server over them. init runs before every test row and resets the program folder to
 * hold only module.bin with the old content. All tests share the curl client factory and the fake
 * clock, and leftovers() shows whether any temporary name stayed beside the target.
 */
#include "platform/fake/FakeClock.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/files/TestFiles.h"
#include "updater_app/core/DownloadAndExtract.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using kv::Error;
using kv::updater::DownloadAndExtract;
using kv::updater::DownloadOutcome;
using kv::updater::ZipArchive;
using namespace Qt::StringLiterals;

namespace {

// 1 << 20 = 1048576 bytes; it sizes the test files and is also the extraction bound set in
// keepsTheOldFileOnFailure.
constexpr qint64 mebibyte = 1 << 20;
// init writes this to the target before each row, and the failure tests compare byte for byte to
// show the target was never replaced.
const QByteArray oldContent = "the installed version, which must survive a failed update";

// One archive member; stored = true keeps its data uncompressed, so damaged.zip's flipped byte
// falls in data the entry's CRC covers.
struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;
};

// Creates or truncates path and adds the entries in order; returns false if opening or any add
// fails, otherwise whether zip_close, which reads the buffers and writes the file, succeeded.
bool writeZip(const QString& path, const QList<Entry>& entries) {
    int error = 0;
    // ZIP_TRUNCATE replaces an archive left by an earlier run instead of adding to it.
    zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        // The last argument 0 means libzip does not free the bytes; they belong to entries, which
        // the caller keeps alive until zip_close below reads them.
        zip_source_t* source =
            zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_discard closes without writing, so a failed add leaves no half-written archive
            // behind.
            zip_discard(archive);
            return false;
        }
        // Compression is chosen per entry after adding, by the index zip_file_add returned.
        if (entry.stored)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    return zip_close(archive) == 0;
}

using kv::test::readFile;
using kv::test::writeFile;

// Deterministic bytes (i*7 + i/251) & 0xff. For example, i = 1 gives 7 and i = 251 gives 1758 &
// 255 = 222. The i/251 term breaks the 256-byte period of i*7, so a shifted or cut copy compares
// unequal.
QByteArray pattern(qint64 size) {
    // Uninitialized skips zero filling because the loop writes every byte.
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return data;
}

// The update server as a process over a repository of one application, "app", whose files
// are the test's; it listens on a free port of the loopback interface.
class UpdateServerProcess final {
    // The object owns one child process that its destructor kills, so copies would give that
    // process two owners.
    Q_DISABLE_COPY_MOVE(UpdateServerProcess)

public:
    UpdateServerProcess() = default;
    // Kills and reaps the server so it does not outlive the test object.
    ~UpdateServerProcess() {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Writes app/app.json with one module per file, named f1, f2, … and given fid 1, 2, … in the
    // list's order. It then starts the server over the repository and reads the port that the
    // server prints as its first line of output. Returns false if the manifest cannot be written,
    // the process does not start, a 10 s wait passes with no data, or the port parses to 0.
    bool start(const QString& repository, const QStringList& files) {
        QString modules;
        int fid = 1;
        for (const QString& file : files) {
            // For example, files {"a.zip", "b.bin"} give the modules {"filename": "f1", …, "fid":
            // 1, "file": "a.zip"},{"filename": "f2", …, "fid": 2, "file": "b.bin"}. Both %1 are
            // filled by the first arg and %2 by the second.
            modules +=
                (modules.isEmpty() ? u""_s : u","_s) +
                uR"({"filename": "f%1", "actions": [{"version": "{V1}", "updatemode": 1, "fid": %1, "file": "%2"}]})"_s
                    .arg(fid++)
                    .arg(file);
        }
        if (!writeFile(
                repository + u"/app/app.json"_s,
                uR"({"clsid": "{APP}", "versions": ["{V1}"], "groups": [{"gid": 1, "modules": [%1]}]})"_s.arg(modules)
                    .toUtf8()))
            return false;
        m_process.setProgram(QStringLiteral(UPDATE_SERVER_EXE));
        m_process.setArguments({repository});
        m_process.start();
        if (!m_process.waitForStarted())
            return false;
        // Loops because one readyRead may bring less than a full line; each wait may take up to 10
        // s.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
        // toUShort gives 0 for text that is not a number, so a wrong first line fails the check
        // below.
        m_port = m_process.readLine().trimmed().toUShort();
        return m_port > 0;
    }

    // defHTTP as the server's configuration document gives it.
    QString downloadBase() const { return u"http://127.0.0.1:%1/files/"_s.arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace

class tst_DownloadAndExtract final : public QObject {
    Q_OBJECT

private:
    // Holds repository/app/files and the program folder; it is removed when the test object is
    // destroyed.
    QTemporaryDir m_work;
    QString m_files;
    UpdateServerProcess m_server;
    kv::platform::CurlHttpClientFactory m_http;
    kv::fake::FakeClock m_clock;
    // program/module.bin, the file every download replaces or must leave alone.
    QString m_target;

    QString files(const QString& name) const { return m_files + u'/' + name; }
    QString targetFolder() const { return m_work.filePath(u"program"_s); }

    // Everything in the target's folder besides the target: temporary names must be gone.
    QStringList leftovers() const {
        // Hidden is included so dot-named temporary files count as leftovers too.
        QStringList names = QDir(targetFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Only the target itself is taken out; anything still listed is a leftover.
        names.removeOne(u"module.bin"_s);
        return names;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_work.isValid());
        m_files = m_work.filePath(u"repository/app/files"_s);
        QVERIFY(QDir().mkpath(m_files));
        QVERIFY(writeFile(files(u"plain.bin"_s), pattern(300000)));
        QVERIFY(writeFile(files(u"name with blanks ä€.bin"_s), "non-ASCII arrived"));
        QVERIFY(writeFile(files(u"big.bin"_s), pattern(8 * mebibyte)));
        QVERIFY(writeZip(files(u"one.zip"_s), {{u"bin/module.exe"_s, pattern(200000)}}));
        QVERIFY(writeZip(files(u"two.zip"_s), {{u"a.exe"_s, "first"}, {u"b.exe"_s, "second"}}));
        // 3 MiB of zeros makes a small archive that unpacks past the 1 MiB bound
        // keepsTheOldFileOnFailure sets.
        QVERIFY(writeZip(files(u"bomb.zip"_s), {{u"zeros"_s, QByteArray(3 * mebibyte, '\0')}}));
        // Relative to the program folder, "../escaped" would land at work/escaped, which
        // keepsTheOldFileOnFailure checks stays absent.
        QVERIFY(writeZip(files(u"leaves.zip"_s), {{u"../escaped"_s, "outside"}}));
        // A stored entry whose data no longer match its CRC: a transfer damaged on the way.
        QVERIFY(writeZip(files(u"damaged.zip"_s), {{u"module"_s, pattern(4096), true}}));
        QByteArray damaged = readFile(files(u"damaged.zip"_s));
        // XOR with 0x5a changes byte 200, which lies in the stored entry's data and not in its
        // headers.
        damaged[200] = static_cast<char>(damaged[200] ^ 0x5a);
        QVERIFY(writeFile(files(u"damaged.zip"_s), damaged));
        // The manifest lists the folder's files as they are at this point, so the server has to
        // start after every file above has been written.
        QVERIFY(m_server.start(m_work.filePath(u"repository"_s), QDir(m_files).entryList(QDir::Files)));
        m_target = targetFolder() + u"/module.bin"_s;
    }

    // Removing the folder clears anything a previous row left, such as a replaced target.
    void init() {
        QDir(targetFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(targetFolder()));
        QVERIFY(writeFile(m_target, oldContent));
    }

    // What arrives is at the target, by one rename over the old file; nothing else stays.
    void putsTheFileInPlace_data() {
        // name is relative to the download base, expected is the target's content afterwards,
        // archive says whether a zip was unpacked, and listed is the entry name reported for an
        // archive, empty otherwise.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("listed");
        QTest::newRow("plain file") << u"app/plain.bin"_s << pattern(300000) << false << QString();
        QTest::newRow("zip of one file") << u"app/one.zip"_s << pattern(200000) << true << u"bin/module.exe"_s;
        // As droppedConnectionAndRequestShape shows for a similar name, the slash, blanks and
        // non-ASCII are percent-encoded into one path segment.
        QTest::newRow("blanks and non-ASCII, one segment")
            << u"app/name with blanks ä€.bin"_s << QByteArray("non-ASCII arrived") << false << QString();
    }
    void putsTheFileInPlace() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QFETCH(bool, archive);
        QFETCH(QString, listed);
        // Gives the old target the owner's execute bit so the final check can show the replacement
        // took over its permissions.
        QVERIFY(QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        qint64 lastReceived = -1;
        int calls = 0;
        // The progress callback gets (received, total); returning true lets the transfer go on,
        // and the test keeps only the last count and the number of calls.
        const auto outcome = download.run(name, m_target, [&](qint64 received, qint64) {
            ++calls;
            lastReceived = received;
            return true;
        });
        QVERIFY2(outcome.ok(), qPrintable(outcome.ok() ? QString() : outcome.error().message));
        QCOMPARE(readFile(m_target), expected);
        QCOMPARE(outcome->content == ZipArchive::Content::Archive, archive);
        QCOMPARE(outcome->listedFileName, listed);
        // mid(4) drops "app/" to find the file on disk. bytesReceived is the transferred size,
        // which for one.zip is the archive's size and not that of the extracted entry.
        QCOMPARE(outcome->bytesReceived, QFileInfo(files(name.mid(4))).size());
        QCOMPARE(lastReceived, outcome->bytesReceived);
        // Even the 17-byte file must report progress at least twice.
        QVERIFY(calls >= 2);
        QCOMPARE(leftovers(), QStringList());
        // The replacement keeps the rights of the file it replaced (an executable stays one).
        QVERIFY(QFileInfo(m_target).permissions().testFlag(QFile::ExeOwner));
    }

    // Every failure leaves the installed file as it was and no temporary file or folder.
    void keepsTheOldFileOnFailure_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        // Code -1 means the row checks only that the run failed, not which error it gives.
        QTest::newRow("404") << u"app/missing.bin"_s << int(Error::Code::Network);
        QTest::newRow("archive of two files") << u"app/two.zip"_s << int(Error::Code::BadFormat);
        QTest::newRow("bomb past the bound") << u"app/bomb.zip"_s << -1;
        QTest::newRow("entry leaving its folder") << u"app/leaves.zip"_s << -1;
        QTest::newRow("damaged archive") << u"app/damaged.zip"_s << -1;
        // Names that climb out with .. or backslashes, are absolute, carry a drive letter, add a
        // header line or are empty are each expected to end in BadFormat.
        QTest::newRow("climbing name") << u"app/../../etc/passwd"_s << int(Error::Code::BadFormat);
        QTest::newRow("climbing name, backslash") << u"app\\..\\..\\x"_s << int(Error::Code::BadFormat);
        QTest::newRow("absolute name") << u"/etc/passwd"_s << int(Error::Code::BadFormat);
        QTest::newRow("drive letter") << u"C:evil"_s << int(Error::Code::BadFormat);
        QTest::newRow("line break") << u"app/plain.bin\r\nX: y"_s << int(Error::Code::BadFormat);
        QTest::newRow("empty") << QString() << int(Error::Code::BadFormat);
    }
    void keepsTheOldFileOnFailure() {
        QFETCH(QString, name);
        QFETCH(int, code);
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        // one.zip is not used here; bomb.zip's 3 MiB entry goes past this 1 MiB bound.
        download.setMaxExtractedBytes(mebibyte);
        const auto outcome = download.run(name, m_target);
        QVERIFY(!outcome.ok());
        if (code >= 0)
            QCOMPARE(int(outcome.error().code), code);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
        // Shows leaves.zip's "../escaped" entry was not written next to the program folder.
        QVERIFY(!QFile::exists(m_work.filePath(u"escaped"_s)));
    }

    // A cancel before, during or right at the end of the transfer: Cancelled, the old file
    // stays, the partial download is removed.
    void cancel_data() {
        QTest::addColumn<qint64>("cancelAt");
        QTest::newRow("before the transfer") << qint64(0);
        // The callback returns received < cancelAt. With 0 it refuses on the first call; with 1 it
        // refuses once any byte has arrived; with 8 MiB it refuses only when all of big.bin is in,
        // and the run must still end as Cancelled.
        QTest::newRow("during the transfer") << qint64(1);
        QTest::newRow("all bytes received") << qint64(8 * mebibyte);
    }
    void cancel() {
        QFETCH(qint64, cancelAt);
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        const auto outcome =
            download.run(u"app/big.bin"_s, m_target, [&](qint64 received, qint64) { return received < cancelAt; });
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code, Error::Code::Cancelled);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
    }

    // Mode 5's signature check refuses the new file: it never takes the target's place.
    void refusedByAcceptance() {
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        QString checked;
        // The fourth argument checks the new file before it replaces the target. Here it records
        // the first three bytes in hex and refuses. The file it sees is the extracted entry:
        // pattern(3) is 00 07 0e, so checked must be "00070e" and not the zip's own header.
        const auto outcome = download.run(u"app/one.zip"_s, m_target, {}, [&](const QString& file) -> kv::Result<void> {
            checked = QString::fromLatin1(readFile(file).left(3).toHex());
            return Error::failed(u"not signed"_s);
        });
        QVERIFY(!outcome.ok());
        // The refusal's message reaches the outcome unchanged.
        QCOMPARE(outcome.error().message, u"not signed"_s);
        QCOMPARE(checked, QString::fromLatin1(pattern(3).toHex()));
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
    }

    // A connection that drops in the middle of the body ends in an error; the request is the
    // one the maker's server knows (agent, accepted types) with the name as one segment.
    void droppedConnectionAndRequestShape() {
        kv::test::LoopbackHttpServer server;
        QVERIFY(server.listen());
        // A 2 MiB body whose connection is cut after 1 MiB.
        server.route("/dl/app%2Fname%20%C3%A4.bin",
                     kv::test::LoopbackHttpServer::Reply::dropMidBody(pattern(2 * mebibyte), mebibyte));
        // The base ends in "/dl/", so the encoded name becomes the last path segment.
        DownloadAndExtract download(m_http, m_clock, server.url(u"/dl/"_s));
        const auto outcome = download.run(u"app/name ä.bin"_s, m_target);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code, Error::Code::Network);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());

        const auto requests = server.requests();
        // Exactly one request: the dropped transfer is not retried.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path(), QByteArray("/dl/app%2Fname%20%C3%A4.bin"));
        // Both header values must match these strings exactly.
        QCOMPARE(requests.first().header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(requests.first().header("Accept"), QByteArray("text/html, */*"));
    }

    // Cookies a server sets reach its later downloads of the same run, as with the maker's
    // client, which kept them for its lifetime.
    void keepsCookiesForLaterFiles() {
        kv::test::LoopbackHttpServer server;
        QVERIFY(server.listen());
        auto first = kv::test::LoopbackHttpServer::Reply::ok("first");
        first.headers.append(kv::test::LoopbackHttpServer::Header("Set-Cookie", "session=42; Path=/"));
        server.route("/dl/first", first);
        server.route("/dl/second", kv::test::LoopbackHttpServer::Reply::ok("second"));
        DownloadAndExtract download(m_http, m_clock, server.url(u"/dl/"_s));
        // One DownloadAndExtract runs twice; the cookie set by the first reply must still be held
        // for the second run.
        QVERIFY(download.run(u"first"_s, m_target).ok());
        QVERIFY(download.run(u"second"_s, m_target).ok());
        QCOMPARE(readFile(m_target), QByteArray("second"));
        // Only the cookie's name=value pair goes back, without the Path attribute.
        QCOMPARE(server.requests().last().header("Cookie"), QByteArray("session=42"));
    }

    void onlyHttpBases_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        // A base is used as a text prefix, so with "?f=" the encoded name lands in the query, not
        // in a path segment.
        QTest::newRow("http") << u"http://example.org/files/"_s << true;
        QTest::newRow("https, glued to the last segment") << u"https://example.org/dl?f="_s << true;
        QTest::newRow("file") << u"file:///etc/"_s << false;
        QTest::newRow("ftp") << u"ftp://example.org/"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void onlyHttpBases() {
        QFETCH(QString, base);
        QFETCH(bool, accepted);
        DownloadAndExtract download(m_http, m_clock, base);
        const auto address = download.addressFor(u"a b"_s);
        QCOMPARE(address.ok(), accepted);
        if (accepted)
            QCOMPARE(*address, base + u"a%20b"_s);
        else
            QCOMPARE(readFile(m_target), oldContent);
    }
};

QTEST_GUILESS_MAIN(tst_DownloadAndExtract)
#include "tst_downloadandextract.moc"
