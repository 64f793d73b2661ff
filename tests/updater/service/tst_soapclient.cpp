// The web-service client: against the update server over loopback (libcurl, real sockets),
// its envelopes against fixtures, its answer reader against what other servers write, and
// the argument arrays over a faked registry.
#include "FailureRule.h"
#include "Repository.h"
#include "UpdateServer.h"
#include "platform/fake/FakeHttpClientFactory.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSystemInfo.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "tests/support/files/TestFiles.h"
#include "tests/support/hostile/HostileAnswers.h"
#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/service/ServiceTimeouts.h"
#include "updater_app/core/service/SoapAnswer.h"
#include "updater_app/core/service/UpdaterArguments.h"
#include "updater_app/core/service/UpdaterService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <thread>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using kv::platform::RegistryValue;
using kv::updateserver::FailureRule;
using kv::updateserver::Repository;
using kv::updateserver::ServerOptions;
using kv::updateserver::SoapReply;
using kv::updateserver::UpdateServer;
namespace hostile = kv::test::hostile;

namespace {

// The application key, both version keys and the group key are the identifiers that initTestCase
// writes into app.json, so the server's answers can be matched against them.
const QString appKey = u"{9D3B6A10-5E2F-4C7A-8B19-3F6E0A2D5C84}"_s;
const QString version1 = u"{0B5E8C21-7D3A-4F96-A1E4-6C2B9D0F3A57}"_s;
const QString version2 = u"{C4F19A63-2E8B-4D05-9A7C-E1B35D6F8024}"_s;
const QString groupKey = u"{5A7E2C94-0B1D-4E36-8F5A-92C4D1B7E063}"_s;
// Used to check that text outside ASCII survives both ways. It is the same text as the
// application's title and the start of the version string in the repository.
const QString nonAscii = u"Überprüfung ščž"_s;

// The server runs on the test's thread; the client blocks, so each call goes to a thread of
// its own while this one keeps serving.
template <typename Call> auto offThread(Call&& call) -> decltype(call()) {
    // Kept in an optional so that a result type with no default constructor can still be filled in
    // by the worker thread.
    std::optional<decltype(call())> result;
    QEventLoop loop;
    std::thread worker([&] {
        result.emplace(call());
        // The quit is queued, so it runs on the thread that owns the loop, from inside exec. This
        // holds even when the call finishes before exec has started.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Keeps this thread's events flowing, so the server living on it can answer the requests the
    // blocked worker sends.
    loop.exec();
    // The worker has written the result before the quit is posted, and the join makes sure it has
    // finished before the result is read.
    worker.join();
    return std::move(*result);
}

using kv::test::writeFile;

// Returns an empty array when the fixture can't be opened, and the envelope test checks for that.
// Without the check, an empty expectation would be compared instead.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(KV_UPDATER_TESTDATA "/soap/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The fixtures are indented for reading; the client sends no blanks between elements and
    // ends its document with a line feed.
    static const QRegularExpression betweenTags(QStringLiteral(">\\s+<"));
    // For example, "<a>\n  <b/>\n</a>\n" is trimmed to "<a>\n  <b/>\n</a>", collapsed to
    // "<a><b/></a>", and a line feed is added. A text made only of blanks between two tags would
    // be removed as well.
    return QString::fromUtf8(file.readAll()).trimmed().replace(betweenTags, QStringLiteral("><")).toUtf8() + '\n';
}

} // namespace

// These declarations let the data-driven tests carry the error code, registry value and array
// style in their columns through addColumn and QFETCH.
Q_DECLARE_METATYPE(kv::Error::Code)
Q_DECLARE_METATYPE(kv::platform::RegistryValue)
Q_DECLARE_METATYPE(kv::updateserver::SoapReply::ArrayStyle)

class TestSoapClient final : public QObject {
    Q_OBJECT

    QTemporaryDir m_repository;
    // The real libcurl client, so the tests that use it go over loopback sockets to the server
    // below.
    platform::CurlHttpClientFactory m_http;
    // Created by startServer and dropped in cleanup, so each test row gets a server with its own
    // options.
    std::unique_ptr<UpdateServer> m_server;

    // Loads the repository that initTestCase wrote, so every server serves the same files. A call
    // replaces any server started before it.
    void startServer(ServerOptions options = {}) {
        auto repository = Repository::load(m_repository.path());
        // The error is only read when the load failed; on success the message is an empty string.
        QVERIFY2(repository.ok(), qPrintable(repository.ok() ? QString() : repository.error().message));
        m_server = std::make_unique<UpdateServer>(std::move(*repository), std::move(options));
        // The server has to be listening before its baseUrl gives the address the client is
        // pointed at.
        QVERIFY(m_server->listen().ok());
    }

    ServiceAddresses addresses() const {
        // The three addresses are the description, the endpoint and the base for files. The
        // endpoint is left empty here, so a proxy bound through the description finds it there.
        return {m_server->baseUrl() + u"/wsdl/Ikvupdater"_s, QString(), m_server->baseUrl() + u"/files/"_s};
    }

    // The description and call limits of 400 ms are far below the 20000 ms delays in the failure
    // rules, so those rows fail fast. 400 ms is what the messages show as "0.4 s".
    static ServiceTimeouts shortTimeouts() {
        ServiceTimeouts timeouts;
        timeouts.connectMs = 2000;
        timeouts.descriptionMs = 400;
        timeouts.callMs = 400;
        return timeouts;
    }

private Q_SLOTS:
    // Writes the repository once for all tests. In app.json, file id 42 belongs to version2 and
    // names the binary, while id 43 belongs to version1 and names readme.txt.
    void initTestCase() {
        QVERIFY(m_repository.isValid());
        const QString root = m_repository.path();
        // This text is what GetVersionInfo must return, unchanged, in operations.
        QVERIFY(writeFile(root + u"/service.json"_s, u"{\"version\": \"Überprüfung ščž 2.1\"}"_s.toUtf8()));
        QVERIFY(writeFile(root + u"/app/files/Prüfung-ščž.bin"_s, "payload"));
        // A file that is not XML, which the failure test later serves as a service description.
        QVERIFY(writeFile(root + u"/app/files/readme.txt"_s, "not a service description"));
        QVERIFY(writeFile(root + u"/app/app.json"_s, uR"({
            "aid": "7", "clsid": "{9D3B6A10-5E2F-4C7A-8B19-3F6E0A2D5C84}", "title": "Überprüfung ščž",
            "versions": ["{0B5E8C21-7D3A-4F96-A1E4-6C2B9D0F3A57}", "{C4F19A63-2E8B-4D05-9A7C-E1B35D6F8024}"],
            "groups": [{"gid": 1, "clsid": "{5A7E2C94-0B1D-4E36-8F5A-92C4D1B7E063}", "title": "Überprüfung ščž",
                        "required": true,
                        "modules": [{"dest_folder": "%program%", "filename": "Prüfung-ščž.bin",
                                     "actions": [{"version": "{C4F19A63-2E8B-4D05-9A7C-E1B35D6F8024}",
                                                  "updatemode": 1, "fid": 42, "file": "Prüfung-ščž.bin"},
                                                 {"version": "{0B5E8C21-7D3A-4F96-A1E4-6C2B9D0F3A57}",
                                                  "updatemode": 1, "fid": 43, "file": "readme.txt"}]}]}]
        })"_s.toUtf8()));
    }

    // Runs after each test function and data row, so no server or its recorded client data carries
    // over into the next row.
    void cleanup() { m_server.reset(); }

    // Every operation through the description, with texts outside ASCII both ways, arrays
    // answered inline and as multi-references, and empty arrays both ways.
    void operations_data() {
        QTest::addColumn<SoapReply::ArrayStyle>("arrayStyle");
        QTest::newRow("inline arrays") << SoapReply::ArrayStyle::Inline;
        QTest::newRow("multi-reference arrays") << SoapReply::ArrayStyle::MultiReference;
    }
    // Runs every call against the real server, once with inline arrays and once with
    // multi-reference arrays.
    void operations() {
        QFETCH(SoapReply::ArrayStyle, arrayStyle);
        ServerOptions options;
        options.arrayStyle = arrayStyle;
        startServer(options);
        // No binding flag is given, and the description address is the only source of the
        // endpoint, so this proxy reads the endpoint from the description.
        const auto service = GetUpdaterService(m_http, addresses());

        const auto version = offThread([&] { return service->GetVersionInfo(); });
        QVERIFY2(version.ok(), qPrintable(version.ok() ? QString() : version.error().message));
        QCOMPARE(*version, u"Überprüfung ščž 2.1"_s);

        // Id 42 is the action written in app.json; the server answers with the path under the
        // repository, "app/" plus the file name.
        const auto name = offThread([&] { return service->GetFileNameByID(42); });
        QVERIFY(name.ok());
        QCOMPARE(*name, u"app/Prüfung-ščž.bin"_s);

        // The client states that version1 is installed, so with false only the newer version2 is
        // expected back.
        const QStringList appInfo{appKey + u"@"_s + nonAscii, version1, groupKey};
        const auto lines = offThread([&] { return service->GetUpdateInfo(appInfo, false); });
        QVERIFY(lines.ok());
        const QString document = lines->join(u'\n');
        QVERIFY(document.contains(u"<title>Überprüfung ščž</title>"_s));
        QVERIFY(document.contains(version2));
        QVERIFY(!document.contains(u"<clsid>"_s + version1)); // installed already

        // With true, the installed version is listed as well.
        const auto all = offThread([&] { return service->GetUpdateInfo(appInfo, true); });
        QVERIFY(all.ok());
        QVERIFY(all->join(u'\n').contains(u"<clsid>"_s + version1));

        // version2 is the newest version, so an up-to-date client gets an empty list rather than
        // an error.
        const auto upToDate = offThread([&] { return service->GetUpdateInfo({appKey + u"@id"_s, version2}, false); });
        QVERIFY(upToDate.ok());
        QCOMPARE(*upToDate, QStringList());
        // An empty argument list is also answered with an empty list.
        const auto nothingAsked = offThread([&] { return service->GetUpdateInfo({}, false); });
        QVERIFY(nothingAsked.ok());
        QCOMPARE(*nothingAsked, QStringList());

        // Holds a lone blank and the XML characters <, & and >, quotes and a CR LF, all of which
        // must reach the server unchanged.
        const QStringList clientInfo{u"1.0.0.1"_s, nonAscii, u" "_s, u" <&> \"quoted\"\r\nnext line"_s};
        QVERIFY(offThread([&] { return service->SetClientData(clientInfo); }).ok());
        QVERIFY(offThread([&] { return service->SetClientData({}); }).ok());
        // The server records each SetClientData call in order, the empty one included.
        QCOMPARE(m_server->clientData(), (QList<QStringList>{clientInfo, QStringList()}));
    }

    // Each way the service can fail reaches the caller as an error that says what happened.
    void failures_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("descriptionPath"); // empty: the server's own description
        QTest::addColumn<QString>("portName");
        QTest::addColumn<Error::Code>("code");
        QTest::addColumn<QStringList>("said");

        const QString port = u"IkvupdatePort"_s;
        // "closed" is not a path: the test turns it into an address on a port where nothing
        // listens.
        QTest::newRow("description unreachable") << QString() << u"closed"_s << port << Error::Code::Network
                                                 << QStringList{u"description"_s, u"could not be fetched"_s};
        QTest::newRow("description HTTP error")
            << u"/wsdl/Ikvupdater status 404"_s << QString() << port << Error::Code::Network
            << QStringList{u"description"_s, u"HTTP status 404"_s};
        // The message must quote the path as it was given, escape included, not decoded.
        QTest::newRow("description address with an escape")
            << QString() << u"/wsdl/%2Fx"_s << port << Error::Code::Network
            << QStringList{u"/wsdl/%2Fx could not be fetched"_s, u"HTTP status 404"_s};
        // readme.txt is served as the description, so the document fails as BadFormat, not as a
        // network error.
        QTest::newRow("description not XML") << QString() << u"/files/app/readme.txt"_s << port
                                             << Error::Code::BadFormat << QStringList{u"description"_s, u"not XML"_s};
        // A delay of 20000 ms against the short description limit of 400 ms, which the message
        // gives as 0.4 s.
        QTest::newRow("description slow") << u"/wsdl/Ikvupdater delay 20000"_s << QString() << port
                                          << Error::Code::TimedOut << QStringList{u"description"_s, u"0.4 s"_s};
        // The server publishes its port under another name. The client still asks for
        // IkvupdatePort, and the message also names the service it searched.
        QTest::newRow("wrong port name") << QString() << QString() << u"KvupdatePort"_s << Error::Code::NotFound
                                         << QStringList{u"no port \"IkvupdatePort\""_s, u"Ikvupdateservice"_s};
        // A fault rule names the operation and then the fault text the server sends back for it.
        QTest::newRow("SOAP fault") << u"GetVersionInfo fault Datenbank nicht erreichbar"_s << QString() << port
                                    << Error::Code::Failed
                                    << QStringList{u"GetVersionInfo with a fault"_s, u"Datenbank nicht erreichbar"_s};
        QTest::newRow("HTTP error") << u"/soap/Ikvupdater status 503"_s << QString() << port << Error::Code::Network
                                    << QStringList{u"GetVersionInfo"_s, u"HTTP status 503"_s};
        QTest::newRow("slow answer") << u"GetVersionInfo delay 20000"_s << QString() << port << Error::Code::TimedOut
                                     << QStringList{u"GetVersionInfo"_s, u"within 0.4 s"_s};
        // The server closes the connection without answering, which must be reported as a network
        // error, not a time-out.
        QTest::newRow("dropped connection") << u"GetVersionInfo drop"_s << QString() << port << Error::Code::Network
                                            << QStringList{u"GetVersionInfo"_s, u"closed the connection"_s};
    }
    void failures() {
        QFETCH(QString, rule);
        QFETCH(QString, descriptionPath);
        QFETCH(QString, portName);
        QFETCH(Error::Code, code);
        QFETCH(QStringList, said);

        ServerOptions options;
        options.portName = portName;
        if (!rule.isEmpty())
            options.failures.push_back(*FailureRule::parse(rule));
        startServer(options);
        QString description =
            m_server->baseUrl() + (descriptionPath.isEmpty() ? u"/wsdl/Ikvupdater"_s : descriptionPath);
        if (descriptionPath == u"closed"_s) {
            // The QTcpServer only reserves a free local port. It is destroyed when the block ends,
            // so the address then points at a port with nothing listening.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            description = u"http://127.0.0.1:%1/wsdl/Ikvupdater"_s.arg(closed.serverPort());
        }
        // Bound through the description with the short time-outs, so the delay rows end within
        // about 0.4 s.
        const auto service = GetUpdaterService(m_http, {description, QString(), QString()}, true, {}, shortTimeouts());
        const auto version = offThread([&] { return service->GetVersionInfo(); });
        QVERIFY(!version.ok());
        const QString message = version.error().message;
        // Every listed part must appear in the message, and the full message is printed when one
        // is missing.
        for (const QString& part : said)
            QVERIFY2(message.contains(part), qPrintable(message));
        QCOMPARE(version.error().code, code);
    }

    // A description that could not be read is read again at the next call, and the proxy
    // works from a thread other than the one that made it.
    void bindsAgainAfterFailureOnAnyThread() {
        ServerOptions options;
        // The rule answers the description with 503. Its x1 part is expected to leave the next
        // fetch alone, since this test needs the second call to succeed.
        options.failures.push_back(*FailureRule::parse(u"/wsdl/Ikvupdater status 503 x1"_s));
        startServer(options);
        std::shared_ptr<Ikvupdater> service;
        // The proxy is made on one worker thread and its first call, answered with 503, is ignored
        // there. The second call then runs on another worker thread.
        offThread([&] {
            service = GetUpdaterService(m_http, addresses());
            return service->GetVersionInfo().ok();
        });
        const auto second = offThread([&] { return service->GetVersionInfo(); });
        // Succeeds only if the failed binding was not kept and the description was fetched again.
        QVERIFY2(second.ok(), qPrintable(second.ok() ? QString() : second.error().message));
    }

    // Bound without the description, the proxy calls the endpoint it is given.
    void bindsToEndpoint() {
        startServer();
        // false skips the description, so the proxy posts straight to the endpoint it is given.
        const auto service =
            GetUpdaterService(m_http, {QString(), m_server->baseUrl() + u"/soap/Ikvupdater"_s, {}}, false);
        QVERIFY(offThread([&] { return service->GetVersionInfo(); }).ok());
    }

    // What the client sends, byte for byte, and its headers: the strict server accepts much
    // that is still wrong (element order inside the envelope, blanks, the declaration).
    void envelope_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("GetVersionInfo") << u"GetVersionInfo"_s;
        QTest::newRow("GetFileNameByID") << u"GetFileNameByID"_s;
        QTest::newRow("GetUpdateInfo") << u"GetUpdateInfo"_s;
        QTest::newRow("SetClientData") << u"SetClientData"_s;
    }
    void envelope() {
        QFETCH(QString, operation);
        const QString endpoint = u"http://svc.test/soap/Ikvupdater"_s;
        // The fake records each request and answers with canned replies, so no socket or server is
        // needed.
        fake::FakeHttpClientFactory http;
        // Any string answer will do: only what the client sends is checked, and the results are
        // thrown away.
        http.answer(endpoint, fake::FakeHttpClientFactory::Answer::ok(SoapReply::string(operation, u"x"_s)));
        const auto service = GetUpdaterService(http, {QString(), endpoint, QString()}, false);
        // The arguments bring in a negative id, an empty version, text outside ASCII and "<&>",
        // which the fixtures show escaped.
        if (operation == u"GetVersionInfo"_s)
            (void)service->GetVersionInfo();
        else if (operation == u"GetFileNameByID"_s)
            (void)service->GetFileNameByID(-42);
        else if (operation == u"GetUpdateInfo"_s)
            (void)service->GetUpdateInfo({appKey + u"@"_s + nonAscii, QString(), u"<&>"_s}, true);
        else
            (void)service->SetClientData({u"1.0.0.1"_s, u"id"_s, u" Debian GNU/Linux 12 (bookworm)"_s, u"Solwen"_s});

        // Exactly one request is expected, because binding to the endpoint fetches no description.
        QCOMPARE(http.requests().size(), 1);
        const platform::HttpRequest sent = http.requests().first().request;
        QCOMPARE(sent.method, platform::HttpRequest::Method::Post);
        QCOMPARE(sent.url, endpoint);
        // Compared as a list, so the order of the headers and their exact text both count.
        QCOMPARE(sent.headers, (QList<QPair<QByteArray, QByteArray>>{
                                   {"Content-Type", "text/xml; charset=utf-8"},
                                   {"SOAPAction", "\"urn:kvupdaterIntf-Ikvupdater#" + operation.toUtf8() + '"'}}));
        const QByteArray expected = fixture(operation + u".xml"_s);
        QVERIFY(!expected.isEmpty());
        // Compared as strings so that a mismatch prints readable text.
        QCOMPARE(QString::fromUtf8(sent.body), QString::fromUtf8(expected));
    }

    // What the proxy makes of an HTTP status and a body, whatever the server.
    void statusAndBody_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: the call succeeds

        // The same fault is used under status 500 and 200: a fault counts as a fault whatever the
        // status.
        const QByteArray fault = SoapReply::fault(u"SOAP-ENV:Server"_s, u"Wartung"_s);
        // SetClientData returns nothing, so an empty body, or 204 with only a line break, counts
        // as success.
        QTest::newRow("acknowledged without a body") << u"SetClientData"_s << 200 << QByteArray() << QString();
        QTest::newRow("acknowledged with 204") << u"SetClientData"_s << 204 << QByteArray("\r\n") << QString();
        // GetVersionInfo needs a result, so an empty body is refused as not XML.
        QTest::newRow("a result expected, no body")
            << u"GetVersionInfo"_s << 200 << QByteArray() << u"GetVersionInfo cannot be read: it is not XML"_s;
        QTest::newRow("fault with 500") << u"GetVersionInfo"_s << 500 << fault << u"with a fault: Wartung"_s;
        QTest::newRow("fault with 200") << u"SetClientData"_s << 200 << fault << u"with a fault: Wartung"_s;
        QTest::newRow("error page") << u"GetVersionInfo"_s << 502 << QByteArray("<html>Bad gateway</html>")
                                    << u"answered GetVersionInfo with HTTP status 502"_s;
        // A redirect is not followed but reported with its status.
        QTest::newRow("redirect") << u"SetClientData"_s << 301 << QByteArray() << u"HTTP status 301"_s;
    }
    void statusAndBody() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        const QString endpoint = u"http://svc.test/soap/Ikvupdater"_s;
        fake::FakeHttpClientFactory http;
        // A status and body given as they are, with content type text/xml, so the proxy's own
        // reading of the status is what the test sees.
        http.answer(endpoint, {status, body, "text/xml", {}, std::nullopt});
        const auto service = GetUpdaterService(http, {QString(), endpoint, QString()}, false);
        // Folds both operations into Result<void>. For GetVersionInfo the value is dropped and
        // only an error is kept.
        const Result<void> result = [&]() -> Result<void> {
            if (operation == u"SetClientData"_s)
                return service->SetClientData({});
            auto version = service->GetVersionInfo();
            return version ? Result<void>() : version.error();
        }();
        // Success is expected exactly when the row gives no error text.
        QCOMPARE(result.ok(), error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(result.error().message.contains(error), qPrintable(result.error().message));
    }

    // Documents of a server that answers badly on purpose: each one is read, or refused with a
    // message that says why, before it can cost much time or memory (bench/document_bounds
    // measures both). Whatever the proxy reads goes through the same bounds: the description,
    // the answer and the update information in it.
    void hostileDocuments_data() {
        QTest::addColumn<QByteArray>("description"); // empty: bound to the endpoint
        QTest::addColumn<QByteArray>("answer");
        // 0 keeps the default bound, which the messages show as 1048576 bytes.
        QTest::addColumn<int>("maxBytes");  // 0: the default bound
        QTest::addColumn<int>("lines");     // read: the number of lines
        QTest::addColumn<QString>("error"); // refused: a part of the message

        const QString endpoint = u"http://svc.test/soap/Ikvupdater"_s;
        const QByteArray none;
        // A well-formed answer with one item, used by the padding rows and behind the
        // descriptions, where it reads as one line.
        const QByteArray good = hostile::answer(hostile::items({u"<application/>"_s}));
        // The answer made exactly `bytes` long by a comment before its body.
        const auto paddedTo = [](const QByteArray& answer, qsizetype bytes) {
            return QByteArray(answer).insert(answer.indexOf("<soap:Body>"),
                                             "<!--" + QByteArray(bytes - answer.size() - 7, ' ') + "-->");
        };
        // 8 MiB, that is 8388608 bytes, large enough for the 40,000 references the default bound
        // refuses.
        const int adminBound = 8 * 1024 * 1024;
        // The same answer is refused under the default bound and read in full under the larger
        // one, which shows that the size check alone decides.
        QTest::newRow("40,000 items by reference")
            << none << hostile::byReference(40000) << 0 << 0 << u"is longer than the 1048576 bytes it may have"_s;
        QTest::newRow("40,000 items by reference within a larger bound")
            << none << hostile::byReference(40000) << adminBound << 40000 << QString();
        QTest::newRow("nested 40,000 deep") << none << hostile::answer(hostile::nested("<a>", "</a>", 40000)) << 0 << 0
                                            << u"its elements nest deeper than the 64 levels allowed"_s;
        // Opening tags with no matching ends must be refused on depth before the missing ends are
        // found.
        QTest::newRow("nested 40,000 deep without ends")
            << none << hostile::answer("<return>" + QByteArray("<a>").repeated(40000)) << 0 << 0
            << u"its elements nest deeper than the 64 levels allowed"_s;
        // The answer itself is within bounds, but the lines it carries are read as XML as well,
        // under the same depth limit.
        QTest::newRow("update information nested 1,000 deep")
            << none << hostile::answer(hostile::items(hostile::nestedLines(1000))) << 0 << 0
            << u"the update information it holds is refused: its elements nest deeper"_s;
        // Refused for declaring a document type, even under the larger bound that the raw size
        // would fit.
        QTest::newRow("an entity repeated 400,000 times") << none << hostile::repeatedEntity(400000) << adminBound << 0
                                                          << u"it declares a document type of its own"_s;
        QTest::newRow("50,000 attributes")
            << none << hostile::attributes(50000) << 0 << 0 << u"carries more than the 64 attributes allowed"_s;
        // The default bound plus one byte is refused, while a document of exactly the bound is
        // read.
        QTest::newRow("one byte too long") << none << paddedTo(good, DocumentLimits().maxBytes + 1) << 0 << 0
                                           << u"is longer than the 1048576 bytes it may have"_s;
        QTest::newRow("as long as allowed") << none << paddedTo(good, DocumentLimits().maxBytes) << 0 << 1 << QString();
        // Items that share one text each get a copy of it: together no more characters than
        // the answer has bytes (bench/document_bounds has the answer of 1 MB that asked for 38 GB).
        QTest::newRow("one text of 1,000 characters for 20,000 items")
            << none << hostile::sharedText(20000, 1000) << 0 << 0
            << u"the texts its array refers to come to more characters than its 281380 bytes"_s;
        // Four items share 1,000 characters, 4,000 in all. An answer padded to 4000 bytes allows
        // that exactly; at 3999 bytes it is refused.
        QTest::newRow("a shared text as long as the answer allows")
            << none << paddedTo(hostile::sharedText(4, 1000), 4000) << 0 << 4 << QString();
        QTest::newRow("a shared text one character longer than the answer allows")
            << none << paddedTo(hostile::sharedText(4, 1000), 3999) << 0 << 0
            << u"come to more characters than its 3999 bytes"_s;
        // The description goes through the same depth bound. 40,000 levels are refused, while 63
        // stay within the 64 allowed.
        QTest::newRow("description nested 40,000 deep") << hostile::description(endpoint, 40000) << good << 0 << 0
                                                        << u"its elements nest deeper than the 64 levels"_s;
        QTest::newRow("description as deep as allowed")
            << hostile::description(endpoint, 63) << good << 0 << 1 << QString();
    }
    void hostileDocuments() {
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, answer);
        QFETCH(int, maxBytes);
        QFETCH(int, lines);
        QFETCH(QString, error);

        DocumentLimits limits;
        if (maxBytes > 0)
            limits.maxBytes = maxBytes;
        const QString descriptionUrl = u"http://svc.test/wsdl/Ikvupdater"_s;
        const QString endpoint = u"http://svc.test/soap/Ikvupdater"_s;
        fake::FakeHttpClientFactory http;
        http.answer(descriptionUrl, fake::FakeHttpClientFactory::Answer::ok(description));
        http.answer(endpoint, fake::FakeHttpClientFactory::Answer::ok(answer));
        // Both fake answers are registered in every row. An empty description binds to the
        // endpoint; otherwise the proxy is bound through descriptionUrl.
        const auto service = description.isEmpty() ? GetUpdaterService(http, {QString(), endpoint, QString()}, false,
                                                                       QString(), ServiceTimeouts(), limits)
                                                   : GetUpdaterService(http, {descriptionUrl, QString(), QString()},
                                                                       true, QString(), ServiceTimeouts(), limits);
        // Called on this thread directly, because the fake client does not need an event loop to
        // answer.
        const Result<QStringList> read = service->GetUpdateInfo({appKey + u"@x"_s, QString()}, false);
        QCOMPARE(read.ok(), error.isEmpty());
        if (read)
            QCOMPARE(read->size(), lines);
        else
            QVERIFY2(read.error().message.contains(error), qPrintable(read.error().message));
        // The last of the 40,000 items checks that the order is kept when items are reached by
        // reference.
        if (read && lines == 40000)
            QCOMPARE(read->last(), u"<m>39999</m>"_s);
    }

    // An administrator may give other bounds (read by the rules of the time-outs, below), and
    // the proxy keeps to the bounds it is given.
    void limits() {
        fake::FakePlatform fake;
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        // true creates the key, so the values below are written under it.
        QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate"_s, true).ok());
        QVERIFY(registry.writeValue(DocumentLimits::MaxDocumentSizeName, RegistryValue::fromDWord(1000)).ok());
        QVERIFY(registry.writeValue(DocumentLimits::MaxDocumentDepthName, RegistryValue::fromDWord(200)).ok());
        const DocumentLimits limits = DocumentLimits::load(fake.platform());
        QCOMPARE(limits.maxBytes, 1000);
        QCOMPARE(limits.maxDepth, 200);
        // Only the two values written change; the attribute limit keeps its default.
        QCOMPARE(limits.maxAttributes, DocumentLimits().maxAttributes);

        // The proxy keeps to the bounds it was given.
        const QString endpoint = u"http://svc.test/soap/Ikvupdater"_s;
        fake::FakeHttpClientFactory http;
        // Lines nested 100 deep would fit the depth of 200 but not the 1000 bytes, so the size
        // bound refuses the answer.
        http.answer(endpoint, fake::FakeHttpClientFactory::Answer::ok(
                                  hostile::answer(hostile::items(hostile::nestedLines(100)))));
        const auto service =
            GetUpdaterService(http, {QString(), endpoint, QString()}, false, QString(), ServiceTimeouts(), limits);
        const Result<QStringList> read = service->GetUpdateInfo({}, false);
        QVERIFY(!read.ok());
        QVERIFY2(read.error().message.contains(u"1000 bytes"_s), qPrintable(read.error().message));
    }

    // Answers as servers other than ours write them.
    void answers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("array");
        QTest::addColumn<QStringList>("values"); // expected values; for an error, words of its message

        // Declares envelope, schema and encoding namespaces under prefixes a server might choose,
        // enc among them.
        const QByteArray head = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
                                "envelope/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd="
                                "\"http://www.w3.org/2001/XMLSchema\" xmlns:enc=\"http://schemas.xmlsoap.org/soap/"
                                "encoding/\"><soap:Body>";
        const QByteArray tail = "</soap:Body></soap:Envelope>";
        const auto wrap = [&](const QByteArray& body) -> QByteArray {
            return head + body + tail;
        };

        // The result element is named Result and its parent lives in another namespace; the reader
        // still finds the value.
        QTest::newRow("return named differently")
            << wrap("<m:GetVersionInfoResponse xmlns:m=\"urn:x\"><Result xsi:type=\"xsd:string\">2.1</Result>"
                    "</m:GetVersionInfoResponse>")
            << false << QStringList{u"2.1"_s};
        // Blank text between elements is ignored, and a value with no xsi:type is read as text.
        QTest::newRow("xsi:type missing, blanks around elements")
            << wrap("\n  <r>\n    <value>Überprüfung ščž</value>\n  </r>\n") << false << QStringList{nonAscii};
        // A text made only of blanks is kept as it is, not trimmed.
        QTest::newRow("text of blanks only")
            << wrap("<r><return xsi:type=\"xsd:string\">  </return></r>") << false << QStringList{u"  "_s};
        // xsi:nil gives an empty text, not an error.
        QTest::newRow("nil text") << wrap("<r><return xsi:nil=\"true\"/></r>") << false << QStringList{QString()};
        QTest::newRow("header before the body")
            << QByteArray(QByteArray(head).replace("<soap:Body>", "<soap:Header><h/></soap:Header><soap:Body>") +
                          "<r><return>v</return></r>" + tail)
            << false << QStringList{u"v"_s};
        // Items are taken in order whatever their names, types or namespaces.
        QTest::newRow("items named differently")
            << wrap("<r><lines enc:arrayType=\"xsd:string[3]\" xsi:type=\"enc:Array\"><string>a</string>"
                    "<item xsi:type=\"xsd:string\">b</item><x:line xmlns:x=\"urn:y\">ščž</x:line></lines></r>")
            << true << QStringList{u"a"_s, u"b"_s, u"ščž"_s};
        QTest::newRow("array without types") << wrap("<r><return><i>a</i><i></i><i> </i></return></r>") << true
                                             << QStringList{u"a"_s, QString(), u" "_s};
        // The return points by href to an array elsewhere in the body, and one of its items points
        // to a string outside it.
        QTest::newRow("multi-reference array, items by reference")
            << wrap("<r><return href=\"#a\"/></r><enc:Array id=\"a\" enc:root=\"0\"><item href=\"#b\"/>"
                    "<item>c</item></enc:Array><enc:string id=\"b\" enc:root=\"0\">b</enc:string>")
            << true << QStringList{u"b"_s, u"c"_s};
        QTest::newRow("empty array") << wrap("<r><return enc:arrayType=\"xsd:string[0]\" xsi:type=\"enc:Array\"/></r>")
                                     << true << QStringList();
        // An array result with no return part reads as empty, but the same body where a text is
        // expected is an error.
        QTest::newRow("no return part: empty array") << wrap("<r/>") << true << QStringList();

        // The fault code is kept with its prefix, as the answers test checks.
        QTest::newRow("fault") << wrap("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Kein Zugriff"
                                       "</faultstring></soap:Fault>")
                               << false << QStringList{u"fault"_s, u"Kein Zugriff"_s};
        QTest::newRow("not XML") << QByteArray("Service Unavailable") << false << QStringList{u"error"_s, u"not XML"_s};
        // The message quotes the start of the body, so what answered in the service's place can be
        // seen.
        QTest::newRow("no envelope") << QByteArray("<html><body>Proxy error</body></html>") << false
                                     << QStringList{u"error"_s, u"no SOAP envelope"_s, u"<html>"_s};
        QTest::newRow("no return part for a text")
            << wrap("<r/>") << false << QStringList{u"error"_s, u"no return value"_s};
        QTest::newRow("array where a text is expected")
            << wrap("<r><return xsi:type=\"enc:Array\"><i>a</i></return></r>") << false
            << QStringList{u"error"_s, u"array where a text"_s};
        QTest::newRow("text where an array is expected")
            << wrap("<r><return>a</return></r>") << true << QStringList{u"error"_s, u"text where an array"_s};
        // An href to an id that no element carries is an error whose message names the id.
        QTest::newRow("reference to nothing")
            << wrap("<r><return href=\"#missing\"/></r>") << true << QStringList{u"error"_s, u"#missing"_s};
    }
    void answers() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, array);
        QFETCH(QStringList, values);

        // The first value marks a fault or an error row; the values after it are parts of the
        // expected message.
        const bool fault = values.value(0) == u"fault"_s;
        const bool error = values.value(0) == u"error"_s;
        auto parsed = SoapAnswer::parse(answer);
        // A parse failure is only allowed in an error row, and then each listed part must be in
        // the message.
        if (!parsed.ok()) {
            QVERIFY2(error, qPrintable(parsed.error().message));
            for (const QString& part : values.mid(1))
                QVERIFY2(parsed.error().message.contains(part), qPrintable(parsed.error().message));
            return;
        }
        QCOMPARE(parsed->isFault(), fault);
        if (fault) {
            QCOMPARE(parsed->fault().string, values.at(1));
            QCOMPARE(parsed->fault().code, u"soap:Server"_s);
            return;
        }
        // Reads an array or a single text. A text is wrapped in a one-element list so both cases
        // compare the same way.
        const auto read = array ? parsed->stringArrayResult() : [&]() -> Result<QStringList> {
            auto text = parsed->stringResult();
            if (!text)
                return text.error();
            return QStringList{*text};
        }();
        QCOMPARE(read.ok(), !error);
        if (error) {
            for (const QString& part : values.mid(1))
                QVERIFY2(read.error().message.contains(part), qPrintable(read.error().message));
            return;
        }
        QCOMPARE(*read, values);
    }

    // aAppInfo: "<key>@<client id>", the version (empty when missing), the module groups in
    // the registry's order; a key that is not there reads as an application without either.
    void appInfo_data() {
        QTest::addColumn<bool>("keyExists");
        // A null version means no value is written, which is told apart from an empty string
        // through isNull.
        QTest::addColumn<QString>("version"); // null: no version value
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("expected");

        const QString head = appKey + u"@client"_s;
        const QString g2 = u"{E2B84D17-6C39-4A0F-B5D2-71A6C3E98F40}"_s;
        QTest::newRow("with module groups, in registry order")
            << true << version1 << QStringList{groupKey, g2} << QStringList{head, version1, groupKey, g2};
        QTest::newRow("without module groups: two elements")
            << true << version1 << QStringList() << QStringList{head, version1};
        QTest::newRow("without version value")
            << true << QString() << QStringList{groupKey} << QStringList{head, QString(), groupKey};
        // A missing key still gives two elements, the second empty.
        QTest::newRow("key missing") << false << QString() << QStringList() << QStringList{head, QString()};
    }
    void appInfo() {
        QFETCH(bool, keyExists);
        QFETCH(QString, version);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, expected);

        fake::FakePlatform fake;
        if (keyExists) {
            platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
            // The application's key is created first; each group becomes a subkey under it, in the
            // order listed.
            QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\"_s + appKey, true).ok());
            if (!version.isNull())
                QVERIFY(registry.writeString(u"version"_s, version).ok());
            for (const QString& group : groups)
                QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\"_s + appKey + u"\\"_s + group, true).ok());
        }
        const auto info = UpdaterArguments::appInfo(fake.platform(), appKey, u"client"_s);
        QVERIFY(info.ok());
        QCOMPARE(*info, expected);
    }

    // A version value of another type is an error, not an empty version.
    void appInfoWrongType() {
        fake::FakePlatform fake;
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\"_s + appKey, true).ok());
        // A number stored where a string version is expected.
        QVERIFY(registry.writeInteger(u"version"_s, 2).ok());
        const auto info = UpdaterArguments::appInfo(fake.platform(), appKey, u"client"_s);
        QVERIFY(!info.ok());
        QCOMPARE(info.error().code, Error::Code::WrongType);
    }

    // The time-outs an administrator sets; anything unusable leaves the default.
    void timeouts_data() {
        // An empty RegistryValue means no value is written.
        QTest::addColumn<RegistryValue>("value"); // of ServiceCallTimeout; an empty string: none
        QTest::addColumn<int>("callMs");
        const int standard = ServiceTimeouts().callMs;
        QTest::newRow("not set") << RegistryValue() << standard;
        QTest::newRow("set") << RegistryValue::fromDWord(5000) << 5000;
        QTest::newRow("zero") << RegistryValue::fromDWord(0) << standard;
        // Read as a signed number this is -1, so like zero it leaves the default.
        QTest::newRow("negative") << RegistryValue::fromDWord(0xFFFFFFFF) << standard;
        // A string is not used even when it holds digits.
        QTest::newRow("a string") << RegistryValue::fromString(u"5000"_s) << standard;
    }
    void timeouts() {
        QFETCH(RegistryValue, value);
        QFETCH(int, callMs);
        fake::FakePlatform fake;
        platform::Registry registry(fake.platform(), platform::Hive::LocalMachine);
        QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate"_s, true).ok());
        if (value != RegistryValue())
            QVERIFY(registry.writeValue(ServiceTimeouts::ServiceCallTimeoutName, value).ok());
        const ServiceTimeouts timeouts = ServiceTimeouts::load(fake.platform());
        QCOMPARE(timeouts.callMs, callMs);
        // Only the call time-out is set here, so the description time-out must keep its default.
        QCOMPARE(timeouts.descriptionMs, ServiceTimeouts().descriptionMs);
    }

    // aClientInfo: four elements; the third begins with a blank when WindowsName is empty.
    void clientInfo_data() {
        QTest::addColumn<QString>("windowsName");
        QTest::addColumn<QString>("third");
        QTest::newRow("no Windows name") << QString() << u" Debian GNU/Linux 12 (bookworm)"_s;
        QTest::newRow("Windows XP") << u"Windows XP"_s << u"Windows XP Debian GNU/Linux 12 (bookworm)"_s;
    }
    void clientInfo() {
        QFETCH(QString, windowsName);
        QFETCH(QString, third);
        fake::FakePlatform fake;
        // Only the edition is changed; the third element is built from it and the Windows name.
        platform::OsVersionRecord record = fake.system().versionRecord();
        record.edition = u"Debian GNU/Linux 12 (bookworm)"_s;
        fake.system().setRecord(record);
        // With the test program as the program path, the first element is the project version.
        fake.folders().setProgramPath(QCoreApplication::applicationFilePath());
        const QStringList info = UpdaterArguments::clientInfo(fake.platform(), u"client"_s, windowsName);
        // The client id is passed through as the second element, and the fourth is a fixed text.
        QCOMPARE(info, (QStringList{QStringLiteral(KV_PROJECT_VERSION), u"client"_s, third, u"Solwen"_s}));

        // With service.json as the program path, the first element comes back empty.
        fake.folders().setProgramPath(m_repository.filePath(u"service.json"_s));
        QCOMPARE(UpdaterArguments::clientInfo(fake.platform(), u"client"_s, windowsName).first(), QString());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which the event loops and the loopback server
// need.
QTEST_GUILESS_MAIN(TestSoapClient)
#include "tst_soapclient.moc"
