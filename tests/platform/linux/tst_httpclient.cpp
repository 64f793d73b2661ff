/*
 * Tests the libcurl-based HTTP client against a loopback server that the tests control. Each test
 * slot routes replies on the shared `m_server`, builds a request with `get()`, and calls `fetch()`
 * for an answer kept in memory or `download()` for one written to a file. It then checks the
 * result and the requests the server recorded. The helpers make bodies that differ at every
 * offset, hash files and find a port with no listener. The last slot holds the fake client factory
 * to the same rules. The server is started once in `initTestCase`, and its routes and recorded
 * requests carry over from slot to slot.
 */
#include "platform/fake/FakeHttpClientFactory.h"
#include "platform/linux/CurlHttpClient.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestCertificate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;
using kv::test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// `Error::Code` has to be a registered metatype before `failures_data` can use it as a `QTest`
// data column.
Q_DECLARE_METATYPE(kv::Error::Code)

namespace {

// A body that is different at every offset, so a lost, doubled or shifted block shows.
QByteArray patternBody(qsizetype size) {
    // `Qt::Uninitialized` skips the zero fill, since the loop below writes every byte.
    QByteArray body(size, Qt::Uninitialized);
    // A fixed seed makes equal sizes give equal bytes, so a body built in a data row compares
    // equal to the one the server sends.
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        // The three xorshift steps map a nonzero state to another nonzero state, so the sequence
        // never collapses into a run of zeros.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low 8 bits of each 32-bit state become the byte.
        body[i] = static_cast<char>(x & 0xff);
    }
    return body;
}

// Returns the raw digest rather than hex, matching `QCryptographicHash::hash` at the call site; an
// unopenable file gives an empty array, which never equals a digest.
QByteArray sha256OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // `addData(QIODevice*)` reads the open file through to its end.
    hash.addData(&file);
    return hash.result();
}

// A loopback port on which nothing listens.
quint16 closedPort() {
    // Listening on port 0 lets the system pick a free port; the probe is closed right after, so
    // nothing answers there. It returns 0 when listening fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Only the URL is set; method, headers, limits and flags keep the `HttpRequest` defaults, and the
// tests override them one field at a time.
HttpRequest get(const QString& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

} // namespace

class TestHttpClient final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Listening once for the whole test case means every slot shares this server's routes and
        // request log.
        QVERIFY(m_server.listen());
        // The tests talk to loopback only; a proxy of the environment must not get in between.
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        // Both lower- and upper-case forms of the https and all variables are cleared; libcurl
        // reads `http_proxy` only in lower case.
        qunsetenv("HTTPS_PROXY");
        qunsetenv("all_proxy");
        qunsetenv("ALL_PROXY");
    }

    void getIntoMemory() {
        // The body carries a two-byte UTF-8 character, so the comparison below shows the bytes
        // arrive untouched, with no text conversion.
        m_server.route("/config.xml", Reply::ok("<cfg>\xc3\xa4</cfg>", "text/xml; charset=utf-8"));
        CurlHttpClient client;
        HttpRequest request = get(m_server.url(u"/config.xml"_s));
        request.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
        request.headers = {{"Accept", "text/html, */*"}};

        const auto result = client.fetch(request);
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message));
        QCOMPARE(result->status, 200);
        QCOMPARE(result->body, QByteArray("<cfg>\xc3\xa4</cfg>"));
        // For `fetch()`, `bodyBytes` counts the same bytes that are held in `body`.
        QCOMPARE(result->bodyBytes, result->body.size());
        QCOMPARE(result->contentType, QByteArray("text/xml; charset=utf-8"));
        // With no redirect, the effective URL is the one that was asked for.
        QCOMPARE(result->effectiveUrl, m_server.url(u"/config.xml"_s));

        // `fetch()` has returned before this line, so the last request the server logged is the
        // one just sent.
        const auto seen = m_server.requests().last();
        QCOMPARE(seen.method, QByteArray("GET"));
        QCOMPARE(seen.header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QCOMPARE(seen.header("Accept"), QByteArray("text/html, */*"));
    }

    // What fetch() keeps in memory stops at its bound: a body announced longer is refused
    // before it comes, and one that announces no length is cut off where it passes the bound.
    void bodyKeptInMemoryIsBounded_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("kept");
        // This must equal `maxFetchBytes` set below; 64 * 1024 = 65536 is the number the error
        // message is expected to name.
        constexpr qint64 bound = 64 * 1024;
        QTest::newRow("as long as the bound") << patternBody(bound) << true << true;
        QTest::newRow("announced one byte longer") << patternBody(bound + 1) << true << false;
        QTest::newRow("unannounced, as long as the bound") << patternBody(bound) << false << true;
        QTest::newRow("unannounced, 4 MB") << patternBody(4 * 1024 * 1024) << false << false;
    }
    void bodyKeptInMemoryIsBounded() {
        QFETCH(QByteArray, body);
        QFETCH(bool, announced);
        QFETCH(bool, kept);
        // `Reply::ok` is used as it stands for the announced rows; the unannounced rows replace
        // its body with chunked framing.
        Reply reply = Reply::ok(body);
        if (!announced) {
            // Chunks of 16 KiB and no length: only the bytes themselves tell how long it is.
            QByteArray chunked;
            // For the 65536-byte row this makes 4 chunks of 16384 bytes, each introduced by
            // "4000\r\n"; the 4 MB row makes 256 chunks.
            for (qsizetype at = 0; at < body.size(); at += 16384) {
                const QByteArray chunk = body.mid(at, 16384);
                // Chunk sizes are written in hex, as chunked framing requires.
                chunked += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            }
            // A zero-length chunk ends the chunked body.
            reply.body = chunked + "0\r\n\r\n";
            reply.headers.append(LoopbackHttpServer::Header("Transfer-Encoding", "chunked"));
        }
        m_server.route("/large", reply);
        CurlHttpClient client;
        HttpRequest request = get(m_server.url(u"/large"_s));
        request.maxFetchBytes = 64 * 1024;

        const auto result = client.fetch(request);
        // The first and third rows are kept at exactly the bound; one byte over an announced
        // bound, or a stream far past it, fails.
        QCOMPARE(result.ok(), kept);
        if (kept) {
            QCOMPARE(result->body, body);
            return;
        }
        // Going over the bound is reported as BadFormat, not as a network error.
        QCOMPARE(result.error().code, kv::Error::Code::BadFormat);
        QVERIFY2(result.error().message.contains(u"longer than the 65536 bytes it may have"_s),
                 qPrintable(result.error().message));
        // An announced length is refused before any byte of the body is read; without one the
        // bytes are read up to the bound.
        QVERIFY2(result.error().message.endsWith(announced ? u"it was not read"_s : u"it was not read further"_s),
                 qPrintable(result.error().message));
        // The client goes on with its next request.
        m_server.route("/after", Reply::ok("next"));
        // The same client object is used after the aborted transfer; `->body` would not be
        // reachable if this fetch failed.
        QCOMPARE(client.fetch(get(m_server.url(u"/after"_s)))->body, QByteArray("next"));
    }

    // A SOAP call: the body goes out byte for byte with the caller's headers, also when it is
    // large enough for libcurl to want a "100 Continue" first, which plain servers never send.
    void postSendsHeadersAndBody_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("small, non-ASCII") << QByteArray("<x>\xc5\xa1\xc4\x8d</x>");
        QTest::newRow("2 MB") << patternBody(2 * 1024 * 1024);
    }
    void postSendsHeadersAndBody() {
        QFETCH(QByteArray, body);
        // The handler answers with the hex SHA-256 of what it received, so even the 2 MB body is
        // checked without being echoed back.
        m_server.route("/soap", [](const LoopbackHttpServer::Request& request) {
            return Reply::ok(QCryptographicHash::hash(request.body, QCryptographicHash::Sha256).toHex());
        });
        CurlHttpClient client;
        HttpRequest request = get(m_server.url(u"/soap"_s));
        request.method = HttpRequest::Method::Post;
        request.body = body;
        request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                           {"SOAPAction", "\"urn:kvupdaterIntf-Ikvupdater#GetVersionInfo\""}};
        request.lowSpeedSeconds = 5;

        const auto result = client.fetch(request);
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message));
        // The digest the client got back must equal the digest of what was sent, so the server saw
        // every byte.
        QCOMPARE(result->body, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
        const auto seen = m_server.requests().last();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.body, body);
        QCOMPARE(seen.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
        QCOMPARE(seen.header("SOAPAction"), QByteArray("\"urn:kvupdaterIntf-Ikvupdater#GetVersionInfo\""));
        // An empty Expect header means the client did not ask for "100 Continue" and so never
        // waited on the server.
        QVERIFY(seen.header("Expect").isEmpty());
    }

    // An answer with an error status is an answer: the caller sees status and body.
    void errorStatusIsAnAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }
    void errorStatusIsAnAnswer() {
        QFETCH(int, status);
        // Each row's status comes with a body, and `fetch()` must hand both over as a success.
        m_server.route("/status", Reply::withStatus(status, "server says no"));
        CurlHttpClient client;
        const auto result = client.fetch(get(m_server.url(u"/status"_s)));
        // A 404 or 500 still gives `ok()`; only getting no answer counts as an error.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message));
        QCOMPARE(result->status, status);
        QCOMPARE(result->body, QByteArray("server says no"));
    }

    // Some megabytes straight into a file, intact, with progress up to the announced total.
    void downloadStreamsIntoFile() {
        // The extra 123 bytes leave a final partial block after the whole megabytes.
        const QByteArray body = patternBody(6 * 1024 * 1024 + 123);
        m_server.route("/module.zip", Reply::ok(body, "application/zip"));
        QTemporaryDir dir;
        const QString target = dir.filePath(u"module.zip._download_temp"_s);
        QFile stale(target);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The leftover file is longer than the download, so the size check further down shows the
        // target is truncated, not overwritten in place.
        stale.write(QByteArray(10 * 1024 * 1024, 'x')); // a longer file from an earlier attempt
        stale.close();

        // Starting `lastDone` at -1 lets a first callback with `done == 0` pass the monotonic
        // check.
        qint64 lastDone = -1;
        qint64 lastTotal = 0;
        bool monotonic = true;
        CurlHttpClient client;
        const auto result =
            client.download(get(m_server.url(u"/module.zip"_s)), target, [&](qint64 done, qint64 total) {
                monotonic = monotonic && done >= lastDone;
                lastDone = done;
                lastTotal = total;
                // Returning true lets the transfer go on; `cancelFromProgress` returns false to
                // stop it.
                return true;
            });
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().message));
        QCOMPARE(result->status, 200);
        // A download writes to the file only, and `bodyBytes` still reports how many bytes were
        // written.
        QVERIFY(result->body.isEmpty());
        QCOMPARE(result->bodyBytes, body.size());
        QCOMPARE(QFileInfo(target).size(), body.size());
        QCOMPARE(sha256OfFile(target), QCryptographicHash::hash(body, QCryptographicHash::Sha256));
        QVERIFY(monotonic);
        // The last callback must report the whole body as done, with total equal to the announced
        // length.
        QCOMPARE(lastDone, body.size());
        QCOMPARE(lastTotal, body.size());
    }

    // A cancel from the progress callback ends the transfer: the file holds what had arrived,
    // and the same client serves the next request normally.
    void cancelFromProgress() {
        // 8 MiB is far more than the 512 KiB at which the callback cancels, so the transfer is
        // still running when it stops.
        const QByteArray body = patternBody(8 * 1024 * 1024);
        m_server.route("/big.bin", Reply::ok(body, "application/octet-stream"));
        m_server.route("/small", Reply::ok("after"));
        QTemporaryDir dir;
        const QString target = dir.filePath(u"big.bin"_s);

        CurlHttpClient client;
        const auto result = client.download(get(m_server.url(u"/big.bin"_s)), target,
                                            [](qint64 done, qint64) { return done < 512 * 1024; });
        QVERIFY(!result.ok());
        QCOMPARE(result.error().code, Error::Code::Cancelled);
        const qint64 kept = QFileInfo(target).size();
        // At least 512 KiB must be on disk, because the callback cancels only once that much has
        // arrived. Less than the whole body must be there. How much lies in between depends on how
        // often libcurl calls back.
        QVERIFY2(kept >= 512 * 1024 && kept < body.size(), qPrintable(QString::number(kept)));
        QFile partial(target);
        QVERIFY(partial.open(QIODevice::ReadOnly));
        // What was kept is an exact prefix of the body: no block was lost, doubled or shifted
        // before the cancel.
        QCOMPARE(partial.readAll(), body.left(kept));

        // Reusing the same client shows the cancel left it fit for another transfer.
        const auto next = client.fetch(get(m_server.url(u"/small"_s)));
        QVERIFY2(next.ok(), qPrintable(next.ok() ? QString() : next.error().message));
        QCOMPARE(next->body, QByteArray("after"));
    }

    // Redirects lead to http and https only; the answer is the target's, without the body of
    // the redirect itself.
    void redirects_data() {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("status");
        QTest::newRow("to http, followed") << QByteArray("/target") << true << true << 200;
        // When redirects are not followed, the 302 itself is the successful answer.
        QTest::newRow("not followed when not asked") << QByteArray("/target") << false << true << 302;
        // Refused rows never read the status column, because they return before it is used.
        QTest::newRow("to ftp refused") << QByteArray("ftp://127.0.0.1/secret") << true << false << 0;
        QTest::newRow("to file refused") << QByteArray("file:///etc/passwd") << true << false << 0;
    }
    void redirects() {
        QFETCH(QByteArray, location);
        QFETCH(bool, follow);
        QFETCH(bool, succeeds);
        QFETCH(int, status);
        m_server.route("/moved", Reply::redirect(location));
        m_server.route("/target", Reply::ok("the target"));
        QTemporaryDir dir;
        CurlHttpClient client;
        HttpRequest request = get(m_server.url(u"/moved"_s));
        request.followRedirects = follow;

        // Both `fetch()` and `download()` take the same request, so both paths must keep the same
        // redirect rules.
        const auto fetched = client.fetch(request);
        const auto downloaded = client.download(request, dir.filePath(u"file"_s));
        QCOMPARE(fetched.ok(), succeeds);
        QCOMPARE(downloaded.ok(), succeeds);
        if (!succeeds) {
            // A refused redirect is a Network error whose message mentions the redirect; for the
            // download only the failure itself is checked.
            QCOMPARE(fetched.error().code, Error::Code::Network);
            QVERIFY2(fetched.error().message.contains(u"redirect"_s), qPrintable(fetched.error().message));
            return;
        }
        QCOMPARE(fetched->status, status);
        QCOMPARE(downloaded->status, status);
        // For the 302 row nothing beyond the status is checked.
        if (status == 200) {
            QCOMPARE(fetched->body, QByteArray("the target"));
            QCOMPARE(fetched->effectiveUrl, m_server.url(u"/target"_s));
            QFile file(dir.filePath(u"file"_s));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the target"));
        }
    }

    // A transfer that has reached https stays there: a redirect back to plain http is refused
    // before anything is asked over it, whether the transfer began on http or on https.
    void redirectsNeverLeaveHttps_data() {
        QTest::addColumn<bool>("startSecure");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body"); // empty: refused
        QTest::newRow("https to https") << true << QByteArray("/to-https") << QByteArray("secure target");
        QTest::newRow("http to https") << false << QByteArray("/up") << QByteArray("secure target");
        QTest::newRow("https to http refused") << true << QByteArray("/to-http") << QByteArray();
        QTest::newRow("http to https to http refused") << false << QByteArray("/up-and-down") << QByteArray();
    }
    void redirectsNeverLeaveHttps() {
        QFETCH(bool, startSecure);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        // `create` gives an empty result when the openssl program is missing, and the test is then
        // skipped rather than failed.
        const auto certificate = kv::test::TestCertificate::create(dir.path());
        if (!certificate)
            QSKIP("the openssl program is not available to make a certificate");
        // Two servers, TLS and plain, with routes that point at each other. /up goes plain to TLS
        // /target. /up-and-down goes plain to TLS /to-http and back to plain /target.
        LoopbackHttpServer tls;
        QVERIFY(tls.listenTls(certificate->certificateFile, certificate->keyFile));
        LoopbackHttpServer plain;
        QVERIFY(plain.listen());
        tls.route("/target", Reply::ok("secure target"));
        tls.route("/to-https", Reply::redirect(tls.url(u"/target"_s).toUtf8()));
        tls.route("/to-http", Reply::redirect(plain.url(u"/target"_s).toUtf8()));
        plain.route("/up", Reply::redirect(tls.url(u"/target"_s).toUtf8()));
        plain.route("/up-and-down", Reply::redirect(tls.url(u"/to-http"_s).toUtf8()));
        plain.route("/target", Reply::ok("plain target"));

        // The client trusts the test's own authority; without it the TLS server would be refused,
        // as `httpsVerifiesCertificates` shows.
        CurlHttpClient client(certificate->certificateFile);
        const HttpRequest request = get((startSecure ? tls : plain).url(QString::fromUtf8(path)));
        const auto fetched = client.fetch(request);
        const auto downloaded = client.download(request, dir.filePath(u"file"_s));
        QCOMPARE(fetched.ok(), !body.isEmpty());
        QCOMPARE(downloaded.ok(), !body.isEmpty());
        if (body.isEmpty()) {
            QCOMPARE(fetched.error().code, Error::Code::Network);
            QVERIFY2(fetched.error().message.contains(u"from https to the plain http address"_s),
                     qPrintable(fetched.error().message));
            QCOMPARE(downloaded.error().code, Error::Code::Network);
            // The plain server may have been asked for /up or /up-and-down, which are allowed, but
            // never for /target. That would only happen if the refused redirect had been sent.
            for (const auto& asked : plain.requests())
                QCOMPARE_NE(asked.path(), QByteArray("/target"));
            return;
        }
        QCOMPARE(fetched->body, body);
        // On success, the effective URL is the final TLS address, whichever server the transfer
        // began on.
        QCOMPARE(fetched->effectiveUrl, tls.url(u"/target"_s));
        QFile file(dir.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
    }

    // Every way of getting no answer is an error with its own code and names the server.
    void failures_data() {
        QTest::addColumn<QString>("url"); // "PORT" stands for the test server's port
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("totalTimeoutMs");
        QTest::addColumn<Error::Code>("code");
        QTest::addColumn<QString>("inMessage");

        // This address is built while the data rows are made and uses a port found free at that
        // moment; the row sets no route.
        const QString refused = u"http://127.0.0.1:"_s + QString::number(closedPort()) + u"/x"_s;
        QTest::newRow("connection refused")
            << refused << QByteArray() << Reply() << 0 << Error::Code::Network << u"Cannot connect to 127.0.0.1"_s;
        // This row and the next differ only in the total time-out: here it is 0, and the error
        // must still be TimedOut and name the host.
        QTest::newRow("accepts, never answers") << u"http://127.0.0.1:PORT/silent"_s << QByteArray("/silent")
                                                << Reply::silent() << 0 << Error::Code::TimedOut << u"127.0.0.1"_s;
        // 300 ms must show up in the message as "0.3 s".
        QTest::newRow("total time-out") << u"http://127.0.0.1:PORT/silent"_s << QByteArray("/silent") << Reply::silent()
                                        << 300 << Error::Code::TimedOut << u"within 0.3 s"_s;
        QTest::newRow("dropped mid-body")
            << u"http://127.0.0.1:PORT/drop"_s << QByteArray("/drop") << Reply::dropMidBody(patternBody(200000), 50000)
            << 0 << Error::Code::Network << u"broke off"_s;
        QTest::newRow("closed without answer")
            << u"http://127.0.0.1:PORT/close"_s << QByteArray("/close") << Reply::closeWithoutAnswer() << 0
            << Error::Code::Network << u"without an answer"_s;
        // The ftp address parses, so its message differs from the rows below: it is a web address,
        // just not http or https.
        QTest::newRow("ftp scheme") << u"ftp://127.0.0.1:PORT/file"_s << QByteArray() << Reply() << 0
                                    << Error::Code::BadFormat << u"not an http or https address"_s;
        QTest::newRow("file scheme") << u"file:///etc/passwd"_s << QByteArray() << Reply() << 0
                                     << Error::Code::BadFormat << u"not a valid web address"_s;
        QTest::newRow("no host") << u"http://"_s << QByteArray() << Reply() << 0 << Error::Code::BadFormat
                                 << u"not a valid web address"_s;
        QTest::newRow("not an address") << u"kvupdate.xml"_s << QByteArray() << Reply() << 0 << Error::Code::BadFormat
                                        << u"not a valid web address"_s;
        // 99999 is above 65535, the largest TCP port, so the address cannot be valid.
        QTest::newRow("bad port") << u"http://127.0.0.1:99999/x"_s << QByteArray() << Reply() << 0
                                  << Error::Code::BadFormat << u"not a valid web address"_s;
    }
    void failures() {
        QFETCH(QString, url);
        QFETCH(QByteArray, route);
        QFETCH(Reply, reply);
        QFETCH(int, totalTimeoutMs);
        QFETCH(Error::Code, code);
        QFETCH(QString, inMessage);
        // Rows with an empty route send to addresses the server does not handle, so nothing is
        // routed for them.
        if (!route.isEmpty())
            m_server.route(route, reply);
        CurlHttpClient client;
        // `replace` changes the fetched copy in place; rows without "PORT" pass through unchanged.
        HttpRequest request = get(url.replace(u"PORT"_s, QString::number(m_server.port())));
        request.lowSpeedSeconds = 1;
        request.totalTimeoutMs = totalTimeoutMs;
        request.connectTimeoutMs = 2000;

        const auto result = client.fetch(request);
        QVERIFY(!result.ok());
        QCOMPARE(result.error().code, code);
        QVERIFY2(result.error().message.contains(inMessage), qPrintable(result.error().message));
    }

    // A header that would end the line early and smuggle in another is refused unsent.
    void headerInjectionRefused() {
        // The count taken before the call lets the test show that no request reached the server at
        // all.
        const qsizetype before = m_server.requests().size();
        CurlHttpClient client;
        HttpRequest request = get(m_server.url(u"/target"_s));
        // The CR LF inside the value would end the header line and start a forged "X-Admin"
        // header.
        request.headers = {{"X-Client", "a\r\nX-Admin: 1"}};
        const auto result = client.fetch(request);
        QVERIFY(!result.ok());
        QCOMPARE(result.error().code, Error::Code::BadFormat);
        QCOMPARE(m_server.requests().size(), before);
    }

    // Cookies belong to the client that got them and go only with requests that ask for them.
    void cookiesKeptPerClientWhenAsked() {
        // The login route sets a session cookie; the echo route answers with whatever Cookie
        // header it got, or an empty body if there is none.
        m_server.route("/login", [](const LoopbackHttpServer::Request&) {
            Reply reply = Reply::ok("hello");
            reply.headers.append(LoopbackHttpServer::Header("Set-Cookie", "session=abc123; Path=/"));
            return reply;
        });
        m_server.route("/echo",
                       [](const LoopbackHttpServer::Request& request) { return Reply::ok(request.header("Cookie")); });
        CurlHttpClient client;
        HttpRequest login = get(m_server.url(u"/login"_s));
        login.useCookies = true;
        QVERIFY(client.fetch(login).ok());

        HttpRequest withCookies = get(m_server.url(u"/echo"_s));
        withCookies.useCookies = true;
        const HttpRequest without = get(m_server.url(u"/echo"_s));

        QCOMPARE(client.fetch(withCookies)->body, QByteArray("session=abc123"));
        // A request without `useCookies` sends no cookie. The third fetch shows the jar was not
        // dropped by that request either.
        QCOMPARE(client.fetch(without)->body, QByteArray());
        QCOMPARE(client.fetch(withCookies)->body, QByteArray("session=abc123"));
        // A second client starts with its own empty jar, so the cookie from the first does not
        // reach it.
        CurlHttpClient other;
        QCOMPARE(other.fetch(withCookies)->body, QByteArray());
    }

    // noProxy keeps a request away from a proxy of the environment.
    void noProxyIgnoresEnvironmentProxy() {
        m_server.route("/direct", Reply::ok("direct"));
        // The proxy points at a port with no listener, so any request sent through it fails to
        // connect.
        const QByteArray deadProxy = "http://127.0.0.1:" + QByteArray::number(closedPort());
        qputenv("http_proxy", deadProxy);
        CurlHttpClient client;
        HttpRequest request = get(m_server.url(u"/direct"_s));
        const auto proxied = client.fetch(request);
        request.noProxy = true;
        const auto direct = client.fetch(request);
        // The variable is cleared before the checks, because a failing `QVERIFY` returns early and
        // would leave it set for later slots.
        qunsetenv("http_proxy");
        QVERIFY(!proxied.ok());
        QVERIFY2(direct.ok(), qPrintable(direct.ok() ? QString() : direct.error().message));
        QCOMPARE(direct->body, QByteArray("direct"));
    }

    void downloadIntoUncreatableFile() {
        m_server.route("/target", Reply::ok("the target"));
        CurlHttpClient client;
        // The parent folders do not exist, so the target file cannot be created and the error is
        // Io, not a network code.
        const auto result = client.download(get(m_server.url(u"/target"_s)), u"/nonexistent-folder/x/file"_s);
        QVERIFY(!result.ok());
        QCOMPARE(result.error().code, Error::Code::Io);
    }

    // https: a server whose certificate no trusted authority signed is refused; the same
    // server is accepted by a client that trusts the test's own authority.
    void httpsVerifiesCertificates() {
        QTemporaryDir dir;
        const auto certificate = kv::test::TestCertificate::create(dir.path());
        if (!certificate)
            QSKIP("the openssl program is not available to make a certificate");
        LoopbackHttpServer tlsServer;
        QVERIFY(tlsServer.listenTls(certificate->certificateFile, certificate->keyFile));
        tlsServer.route("/secure", Reply::ok("secret"));

        CurlHttpClientFactory platformFactory;
        // The factory built without a certificate file does not trust the test authority, so the
        // handshake fails and the message mentions the certificate.
        const auto refused = platformFactory.create()->fetch(get(tlsServer.url(u"/secure"_s)));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().code, Error::Code::Network);
        QVERIFY2(refused.error().message.contains(u"certificate"_s), qPrintable(refused.error().message));

        // A factory given the certificate file passes it to the clients it creates, so the same
        // server is accepted.
        CurlHttpClientFactory trustingFactory(certificate->certificateFile);
        const auto accepted = trustingFactory.create()->fetch(get(tlsServer.url(u"/secure"_s)));
        QVERIFY2(accepted.ok(), qPrintable(accepted.ok() ? QString() : accepted.error().message));
        QCOMPARE(accepted->body, QByteArray("secret"));

        // Trusting the authority does not lift the name check: "localhost" is not in the certificate.
        HttpRequest byName = get(tlsServer.url(u"/secure"_s).replace(u"127.0.0.1"_s, u"localhost"_s));
        const auto wrongName = trustingFactory.create()->fetch(byName);
        QVERIFY(!wrongName.ok());
        QCOMPARE(wrongName.error().code, Error::Code::Network);
    }

    // The stand-in that callers' tests use: answers per address in order, the last one
    // repeating, every request recorded, and the same refusal of other schemes.
    void fakeClientScriptsAndRecords() {
        kv::fake::FakeHttpClientFactory factory;
        const QString address = u"http://update.example/kvupdate.xml"_s;
        // Two answers are queued for one address: a failure first, then a success that keeps
        // repeating.
        factory.answer(address, kv::fake::FakeHttpClientFactory::Answer::failure(Error::network(u"down"_s)));
        factory.answer(address, kv::fake::FakeHttpClientFactory::Answer::ok("<cfg/>"));
        const auto client = factory.create();
        HttpRequest request = get(address);
        request.method = HttpRequest::Method::Post;
        request.body = "call";
        request.headers = {{"SOAPAction", "x"}};

        QCOMPARE(client->fetch(request).error().code, Error::Code::Network);
        QCOMPARE(client->fetch(request)->body, QByteArray("<cfg/>"));
        QCOMPARE(client->fetch(request)->body, QByteArray("<cfg/>"));
        // An address with no scripted answer fails as Network.
        QCOMPARE(client->fetch(get(u"http://elsewhere.example/"_s)).error().code, Error::Code::Network);
        QCOMPARE(client->fetch(get(u"file:///etc/passwd"_s)).error().code, Error::Code::BadFormat);
        // A progress callback that returns false cancels even though an answer is scripted for
        // this address.
        const auto cancelled = client->fetch(get(address), [](qint64, qint64) { return false; });
        QCOMPARE(cancelled.error().code, Error::Code::Cancelled);

        const auto seen = factory.requests();
        // Six fetches were made in total, including the unscripted, refused and cancelled ones, so
        // every request is recorded whatever its outcome.
        QCOMPARE(seen.size(), 6);
        QCOMPARE(seen.first().request.method, HttpRequest::Method::Post);
        QCOMPARE(seen.first().request.body, QByteArray("call"));
        QCOMPARE(seen.first().request.headers, request.headers);
        QCOMPARE(seen.last().request.url, address);
    }

private:
    // A member shared by all slots, so routes set in one slot stay in place for the later ones.
    LoopbackHttpServer m_server;
};

// `QTEST_GUILESS_MAIN` runs the slots under a `QCoreApplication`, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
