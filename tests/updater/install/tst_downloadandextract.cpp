#include "platform/fake/FakeClock.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/files/SmallFileSystem.h"
#include "tests/support/files/TestFiles.h"
#include "updater_app/core/install/DownloadAndExtract.h"
#include "updater_app/core/install/NewFileMode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zip.h>

using kv::Error;
using kv::updater::DownloadAndExtract;
using kv::updater::DownloadLimits;
using kv::updater::DownloadOutcome;
using kv::updater::ModuleFileRequest;
using kv::updater::ZipArchive;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 mebibyte = 1 << 20;
const QByteArray oldContent = "the installed version, which must survive a failed update";

struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;
    int unixMode = -1; // the mode the packer records; -1: an MS-DOS entry without one
};

bool writeZip(const QString& path, const QList<Entry>& entries) {
    int error = 0;
    zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (entry.stored)
            zip_set_file_compression(archive, at, ZIP_CM_STORE, 0);
        if (entry.unixMode >= 0)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, zip_uint32_t(entry.unixMode) << 16);
        else
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS, 0x20);
    }
    return zip_close(archive) == 0;
}

QByteArray zipBytes(const QList<Entry>& entries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    return writeZip(path, entries) ? kv::test::readFile(path) : QByteArray();
}

ModuleFileRequest request(const QString& name, const QString& path, qint64 announced = -1) {
    ModuleFileRequest made;
    made.fileName = name;
    made.path = path;
    made.announcedBytes = announced;
    return made;
}

// A server that answers every GET with a body sent at a pace, without a Content-Length:
// `chunk` every `intervalMs` until `total` bytes are out (-1: until the client goes). It
// runs on a thread of its own with plain sockets, so the pace is its own and not the
// test's.
class PacedServer final {
    Q_DISABLE_COPY_MOVE(PacedServer)

public:
    PacedServer(qint64 chunk, int intervalMs, qint64 total)
        : m_chunk(chunk)
        , m_intervalMs(intervalMs)
        , m_total(total) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~PacedServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    QString base() const { return u"http://127.0.0.1:%1/"_s.arg(m_port); }
    // Bytes of the body the last client took before it went or the body ended.
    qint64 sent() const { return m_sent; }

private:
    void serve() {
        while (!m_stop) {
            pollfd wait{m_listener, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        QByteArray head;
        char c = 0;
        while (!head.endsWith("\r\n\r\n") && ::recv(client, &c, 1, 0) == 1)
            head.append(c);
        const QByteArray status = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                  "Connection: close\r\n\r\n";
        if (::send(client, status.constData(), size_t(status.size()), MSG_NOSIGNAL) != status.size())
            return;
        const QByteArray piece(m_chunk, 'p');
        m_sent = 0;
        while (!m_stop && (m_total < 0 || m_sent < m_total)) {
            const qint64 size = m_total < 0 ? m_chunk : std::min(m_chunk, m_total - m_sent);
            if (::send(client, piece.constData(), size_t(size), MSG_NOSIGNAL) != size)
                return;
            m_sent += size;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_intervalMs));
        }
    }

    qint64 m_chunk;
    int m_intervalMs;
    qint64 m_total;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

using kv::test::readFile;
using kv::test::writeFile;

QByteArray pattern(qint64 size) {
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return data;
}

// The update server as a process over a repository of one application, "app", whose files
// are the test's; it listens on a free port of the loopback interface.
class UpdateServerProcess final {
    Q_DISABLE_COPY_MOVE(UpdateServerProcess)

public:
    UpdateServerProcess() = default;
    ~UpdateServerProcess() {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool start(const QString& repository, const QStringList& files) {
        QString modules;
        int fid = 1;
        for (const QString& file : files) {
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
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return false;
        }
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
    QTemporaryDir m_work;
    QString m_files;
    UpdateServerProcess m_server;
    kv::platform::CurlHttpClientFactory m_http;
    kv::fake::FakeClock m_clock;
    QString m_target;

    QString files(const QString& name) const { return m_files + u'/' + name; }
    QString targetFolder() const { return m_work.filePath(u"program"_s); }

    // Everything in the target's folder besides the target: temporary names must be gone.
    QStringList leftovers() const {
        QStringList names = QDir(targetFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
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
        QVERIFY(writeZip(files(u"bomb.zip"_s), {{u"zeros"_s, QByteArray(3 * mebibyte, '\0')}}));
        QVERIFY(writeZip(files(u"leaves.zip"_s), {{u"../escaped"_s, "outside"}}));
        // Entries that are no plain file: a link to a file outside, a device, a folder
        // beside the file.
        QVERIFY(writeZip(files(u"link.zip"_s), {{u"module"_s, "/etc/shadow", false, 0120777}}));
        QVERIFY(writeZip(files(u"device.zip"_s), {{u"module"_s, QByteArray(), false, 020644}}));
        QVERIFY(writeZip(files(u"folder.zip"_s), {{u"bin"_s, QByteArray(), false, 040755}, {u"module"_s, "m"}}));
        QVERIFY(writeZip(files(u"override.zip"_s), {{u"gpj\u202Eexe.module"_s, "m"}}));
        // A stored entry whose data no longer match its CRC: a transfer damaged on the way.
        QVERIFY(writeZip(files(u"damaged.zip"_s), {{u"module"_s, pattern(4096), true}}));
        QByteArray damaged = readFile(files(u"damaged.zip"_s));
        damaged[200] = static_cast<char>(damaged[200] ^ 0x5a);
        QVERIFY(writeFile(files(u"damaged.zip"_s), damaged));
        QVERIFY(m_server.start(m_work.filePath(u"repository"_s), QDir(m_files).entryList(QDir::Files)));
        m_target = targetFolder() + u"/module.bin"_s;
    }

    void init() {
        QDir(targetFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(targetFolder()));
        QVERIFY(writeFile(m_target, oldContent));
    }

    // What arrives is at the target, by one rename over the old file; nothing else stays.
    // The server's folders are folders in the address: "app/plain.bin" is GET
    // /files/app/plain.bin, which a server that keeps "%2F" finds only so.
    void putsTheFileInPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("listed");
        QTest::newRow("plain file") << u"app/plain.bin"_s << pattern(300000) << false << QString();
        QTest::newRow("zip of one file") << u"app/one.zip"_s << pattern(200000) << true << u"bin/module.exe"_s;
        QTest::newRow("blanks and non-ASCII, escaped in their segment")
            << u"app/name with blanks ä€.bin"_s << QByteArray("non-ASCII arrived") << false << QString();
    }
    void putsTheFileInPlace() {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QFETCH(bool, archive);
        QFETCH(QString, listed);
        QVERIFY(QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        qint64 lastReceived = -1;
        int calls = 0;
        ModuleFileRequest fetch = request(name, m_target);
        fetch.progress = [&](qint64 received) {
            ++calls;
            lastReceived = received;
            return true;
        };
        const auto outcome = download.run(fetch);
        QVERIFY2(outcome.ok(), qPrintable(outcome.ok() ? QString() : outcome.error().message));
        QCOMPARE(readFile(m_target), expected);
        QCOMPARE(outcome->content == ZipArchive::Content::Archive, archive);
        QCOMPARE(outcome->listedFileName, listed);
        QCOMPARE(outcome->bytesReceived, QFileInfo(files(name.mid(4))).size());
        QCOMPARE(lastReceived, outcome->bytesReceived);
        QVERIFY(calls >= 2);
        QCOMPARE(leftovers(), QStringList());
        // The replacement keeps the rights of the file it replaced (an executable stays one).
        QCOMPARE(QFileInfo(m_target).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Every failure leaves the installed file as it was and no temporary file or folder.
    void keepsTheOldFileOnFailure_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        const int denied = int(Error::Code::AccessDenied);
        QTest::newRow("404") << u"app/missing.bin"_s << int(Error::Code::Network);
        QTest::newRow("archive of two files") << u"app/two.zip"_s << int(Error::Code::BadFormat);
        QTest::newRow("bomb past the bound") << u"app/bomb.zip"_s << -1;
        QTest::newRow("entry leaving its folder") << u"app/leaves.zip"_s << denied;
        QTest::newRow("entry that is a link") << u"app/link.zip"_s << denied;
        QTest::newRow("entry that is a device") << u"app/device.zip"_s << denied;
        QTest::newRow("entry that is a folder") << u"app/folder.zip"_s << denied;
        QTest::newRow("entry with a right-to-left override") << u"app/override.zip"_s << denied;
        QTest::newRow("damaged archive") << u"app/damaged.zip"_s << -1;
        QTest::newRow("climbing name") << u"app/../../etc/passwd"_s << denied;
        QTest::newRow("climbing name, backslash") << u"app\\..\\..\\x"_s << denied;
        QTest::newRow("empty segment") << u"app//plain.bin"_s << denied;
        QTest::newRow("absolute name") << u"/etc/passwd"_s << denied;
        QTest::newRow("drive letter") << u"C:evil"_s << denied;
        QTest::newRow("line break") << u"app/plain.bin\r\nX: y"_s << denied;
        QTest::newRow("right-to-left override") << u"app/plain\u202Enib.exe"_s << denied;
        QTest::newRow("bytes that were no UTF-8") << u"app/plain\uFFFD.bin"_s << denied;
        QTest::newRow("C1 control") << u"app/plain\u0085.bin"_s << denied;
        QTest::newRow("empty") << QString() << denied;
    }
    void keepsTheOldFileOnFailure() {
        QFETCH(QString, name);
        QFETCH(int, code);
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        download.setMaxExtractedBytes(mebibyte);
        const auto outcome = download.run(request(name, m_target));
        QVERIFY(!outcome.ok());
        if (code >= 0)
            QCOMPARE(int(outcome.error().code), code);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(!QFile::exists(m_work.filePath(u"escaped"_s)));
    }

    // The status text names the address whole, also where it holds a "%2" of its own.
    void statusMessageNamesTheAddress() {
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        const auto outcome = download.run(request(u"app/missing+more.bin"_s, m_target));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().message,
                 m_server.downloadBase() + u"app/missing%2Bmore.bin answered HTTP status 404"_s);
    }

    // A server that sends more than the update information announced is stopped, whether it
    // says so first (Content-Length) or just keeps sending; what came is removed.
    void announcedSizeBoundsTheTransfer_data() {
        QTest::addColumn<bool>("endless");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly as announced") << false << u"app/plain.bin"_s << qint64(300000) << true;
        QTest::newRow("Content-Length beyond the announcement") << false << u"app/big.bin"_s << qint64(8) << false;
        QTest::newRow("Content-Length far beyond a large announcement")
            << false << u"app/big.bin"_s << qint64(4 * mebibyte) << false;
        QTest::newRow("an archive larger than announced") << false << u"app/one.zip"_s << qint64(10) << false;
        QTest::newRow("no Content-Length, sending without end") << true << u"endless"_s << qint64(100000) << false;
    }
    void announcedSizeBoundsTheTransfer() {
        QFETCH(bool, endless);
        QFETCH(QString, name);
        QFETCH(qint64, announced);
        QFETCH(bool, accepted);
        PacedServer sender(64 * 1024, 1, -1);
        DownloadAndExtract download(m_http, m_clock, endless ? sender.base() : m_server.downloadBase());
        qint64 mostReceived = 0;
        ModuleFileRequest fetch = request(name, m_target, announced);
        fetch.progress = [&](qint64 received) {
            mostReceived = std::max(mostReceived, received);
            return true;
        };
        const auto outcome = download.run(fetch);
        QCOMPARE(outcome.ok(), accepted);
        if (accepted)
            return;
        QCOMPARE(outcome.error().code, Error::Code::BadFormat);
        QVERIFY2(outcome.error().message.contains(u"more than the %1 bytes announced"_s.arg(announced)),
                 qPrintable(outcome.error().message));
        // Stopped at once: at most one piece of the body beyond the announced size came in.
        QVERIFY2(mostReceived <= announced + 64 * 1024, qPrintable(QString::number(mostReceived)));
        // A server that says so first is stopped before any byte of the body is taken.
        if (!endless)
            QCOMPARE(mostReceived, 0);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
    }

    // Below the low-speed limit for its time a transfer ends; a slow real link stays above
    // it and gets through.
    void lowSpeedLimit_data() {
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a byte every 0.4 s") << qint64(1) << 400 << qint64(40) << false;
        QTest::newRow("a slow link at 4 KiB/s") << qint64(2048) << 500 << qint64(12 * 1024) << true;
    }
    void lowSpeedLimit() {
        QFETCH(qint64, chunk);
        QFETCH(int, intervalMs);
        QFETCH(qint64, total);
        QFETCH(bool, accepted);
        PacedServer sender(chunk, intervalMs, total);
        DownloadLimits limits;
        limits.lowSpeedBytesPerSecond = 1024;
        limits.lowSpeedSeconds = 2;
        DownloadAndExtract download(m_http, m_clock, sender.base(), limits);
        QElapsedTimer timer;
        timer.start();
        const auto outcome = download.run(request(u"module"_s, m_target));
        QCOMPARE(outcome.ok(), accepted);
        if (accepted) {
            QCOMPARE(readFile(m_target), QByteArray(total, 'p'));
        } else {
            QCOMPARE(outcome.error().code, Error::Code::TimedOut);
            QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
            QCOMPARE(readFile(m_target), oldContent);
            QCOMPARE(leftovers(), QStringList());
        }
    }

    // The room is asked for before the bytes are written: the announced size before the
    // request goes out, the size the server sends when nothing was announced, and an
    // archive's unpacked size before it is unpacked. A refusal writes nothing more.
    void roomIsAskedBeforeWriting_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::addColumn<int>("requests");
        QTest::newRow("announced plain file") << u"plain"_s << qint64(300000) << QList<qint64>{300000} << 0;
        QTest::newRow("unannounced plain file") << u"plain"_s << qint64(-1) << QList<qint64>{300000} << 1;
        QTest::newRow("archive unpacking to more")
            << u"bomb.zip"_s << qint64(-1) << QList<qint64>{0, 3 * mebibyte} << 1;
    }
    void roomIsAskedBeforeWriting() {
        QFETCH(QString, name);
        QFETCH(qint64, announced);
        QFETCH(QList<qint64>, asked);
        QFETCH(int, requests);
        kv::test::LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("/dl/plain", kv::test::LoopbackHttpServer::Reply::ok(pattern(300000)));
        server.route("/dl/bomb.zip", kv::test::LoopbackHttpServer::Reply::ok(readFile(files(u"bomb.zip"_s))));
        DownloadAndExtract download(m_http, m_clock, server.url(u"/dl/"_s));
        QList<qint64> room;
        ModuleFileRequest fetch = request(name, m_target, announced);
        fetch.room = [&](qint64 bytes) -> kv::Result<void> {
            room.append(bytes);
            // The archive itself fits; only what it unpacks to does not.
            if (bytes == asked.last())
                return Error::io(u"no room"_s);
            return {};
        };
        const auto outcome = download.run(fetch);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().message, u"no room"_s);
        if (asked.size() > 1)
            asked.first() = QFileInfo(files(u"bomb.zip"_s)).size();
        QCOMPARE(room, asked);
        QCOMPARE(server.requests().size(), requests);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
    }

    // On a file system that is really too small (root only): the download is refused
    // before it is written when its size is known, and an archive that would unpack to
    // more than the room is never unpacked.
    void smallFileSystem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<int>("requests");
        QTest::newRow("announced beyond the room") << u"big"_s << qint64(8 * mebibyte) << 0;
        QTest::newRow("Content-Length beyond the room") << u"big"_s << qint64(-1) << 1;
        QTest::newRow("small archive, large file") << u"bomb.zip"_s << qint64(-1) << 1;
    }
    void smallFileSystem() {
        QFETCH(QString, name);
        QFETCH(qint64, announced);
        QFETCH(int, requests);
        kv::test::SmallFileSystem small(512 * 1024);
        if (!small.isReady())
            QSKIP(qPrintable(small.reason()));
        const QString target = small.path() + u"/module"_s;
        kv::test::LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("/dl/big", kv::test::LoopbackHttpServer::Reply::ok(pattern(8 * mebibyte)));
        server.route("/dl/bomb.zip", kv::test::LoopbackHttpServer::Reply::ok(readFile(files(u"bomb.zip"_s))));
        DownloadAndExtract download(m_http, m_clock, server.url(u"/dl/"_s));
        const auto outcome = download.run(request(name, target, announced));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code, Error::Code::Io);
        QVERIFY2(outcome.error().message.contains(u"bytes are needed"_s), qPrintable(outcome.error().message));
        QCOMPARE(server.requests().size(), requests);
        QCOMPARE(QDir(small.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A file that replaces another keeps that one's mode. A new one gets the mode of its
    // archive entry (without setuid and without write for group and others), or, without
    // one, 0755 when it is a program (ELF, "#!") and 0644 else.
    void modes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("oldMode"); // -1: no file there before
        QTest::addColumn<int>("mode");
        const QByteArray elf = readFile(u"/usr/bin/true"_s);
        const QByteArray script = "#!/bin/sh\necho updated\n";
        const QByteArray text = "a text, no program";
        QTest::newRow("new ELF program") << elf << -1 << 0755;
        QTest::newRow("new script") << script << -1 << 0755;
        QTest::newRow("new text") << text << -1 << 0644;
        QTest::newRow("text over a 0700 file") << text << 0700 << 0700;
        QTest::newRow("program over a 0640 file") << elf << 0640 << 0640;
        QTest::newRow("archive entry 0750") << zipBytes({{u"m"_s, text, false, 0100750}}) << -1 << 0750;
        QTest::newRow("archive entry 0777") << zipBytes({{u"m"_s, text, false, 0100777}}) << -1 << 0755;
        QTest::newRow("archive entry setuid") << zipBytes({{u"m"_s, elf, false, 0104755}}) << -1 << 0755;
        QTest::newRow("MS-DOS archive entry, program") << zipBytes({{u"m"_s, elf}}) << -1 << 0755;
        QTest::newRow("MS-DOS archive entry, text") << zipBytes({{u"m"_s, text}}) << -1 << 0644;
        QTest::newRow("archive entry 0755 over a 0600 file")
            << zipBytes({{u"m"_s, elf, false, 0100755}}) << 0600 << 0600;
    }
    void modes() {
        QFETCH(QByteArray, body);
        QFETCH(int, oldMode);
        QFETCH(int, mode);
        QVERIFY(!body.isEmpty());
        if (oldMode < 0)
            QVERIFY(QFile::remove(m_target));
        else
            QVERIFY(QFile::setPermissions(m_target, kv::updater::permissionsOfMode(unsigned(oldMode))));
        kv::test::LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("/dl/module", kv::test::LoopbackHttpServer::Reply::ok(body));
        DownloadAndExtract download(m_http, m_clock, server.url(u"/dl/"_s));
        const auto outcome = download.run(request(u"module"_s, m_target));
        QVERIFY2(outcome.ok(), outcome ? "" : qPrintable(outcome.error().message));
        QCOMPARE(QFileInfo(m_target).permissions() & 0x7077, kv::updater::permissionsOfMode(unsigned(mode)));
        QCOMPARE(leftovers(), QStringList());
    }

    // A cancel before, during or right at the end of the transfer: Cancelled, the old file
    // stays, the partial download is removed.
    void cancel_data() {
        QTest::addColumn<qint64>("cancelAt");
        QTest::newRow("before the transfer") << qint64(0);
        QTest::newRow("during the transfer") << qint64(1);
        QTest::newRow("all bytes received") << qint64(8 * mebibyte);
    }
    void cancel() {
        QFETCH(qint64, cancelAt);
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        ModuleFileRequest fetch = request(u"app/big.bin"_s, m_target);
        fetch.progress = [&](qint64 received) {
            return received < cancelAt;
        };
        const auto outcome = download.run(fetch);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code, Error::Code::Cancelled);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
    }

    // Mode 5's signature check refuses the new file: it never takes the target's place.
    void refusedByAcceptance() {
        DownloadAndExtract download(m_http, m_clock, m_server.downloadBase());
        QString checked;
        ModuleFileRequest fetch = request(u"app/one.zip"_s, m_target);
        fetch.acceptance = [&](const QString& file) -> kv::Result<void> {
            checked = QString::fromLatin1(readFile(file).left(3).toHex());
            return Error::failed(u"not signed"_s);
        };
        const auto outcome = download.run(fetch);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().message, u"not signed"_s);
        QCOMPARE(checked, QString::fromLatin1(pattern(3).toHex()));
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());
    }

    // A connection that drops in the middle of the body ends in an error; the request is the
    // one the maker's server knows (agent, accepted types), each segment of the name escaped.
    void droppedConnectionAndRequestShape() {
        kv::test::LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.route("/dl/app/name%20%C3%A4.bin",
                     kv::test::LoopbackHttpServer::Reply::dropMidBody(pattern(2 * mebibyte), mebibyte));
        DownloadAndExtract download(m_http, m_clock, server.url(u"/dl/"_s));
        const auto outcome = download.run(request(u"app/name ä.bin"_s, m_target));
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code, Error::Code::Network);
        QCOMPARE(readFile(m_target), oldContent);
        QCOMPARE(leftovers(), QStringList());

        const auto requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path(), QByteArray("/dl/app/name%20%C3%A4.bin"));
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
        QVERIFY(download.run(request(u"first"_s, m_target)).ok());
        QVERIFY(download.run(request(u"second"_s, m_target)).ok());
        QCOMPARE(readFile(m_target), QByteArray("second"));
        QCOMPARE(server.requests().last().header("Cookie"), QByteArray("session=42"));
    }

    void onlyHttpBases_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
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
        const auto address = download.addressFor(u"app/a b%2F"_s);
        QCOMPARE(address.ok(), accepted);
        if (accepted)
            QCOMPARE(*address, base + u"app/a%20b%252F"_s);
        else
            QCOMPARE(readFile(m_target), oldContent);
    }
};

QTEST_GUILESS_MAIN(tst_DownloadAndExtract)
#include "tst_downloadandextract.moc"
