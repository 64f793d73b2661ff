// The update server: the update-information documents it builds, its strictness about
// SOAP calls, and the program itself run as a process, as tests and demos use it.
#include "HttpRequestData.h"
#include "Repository.h"
#include "ServiceDocuments.h"
#include "UpdateInfoBuilder.h"
#include "UpdateServer.h"
#include "platform/HttpClient.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "updater_app/core/service/SoapEnvelope.h"
#include "updater_app/core/service/UpdaterService.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"
#include "updater_app/core/updateinfo/UpdateInfoRoutines.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::updateserver;
using namespace Qt::StringLiterals;

namespace {

// Versions in manifest order v1, v2, v3; the updateInfo rows expect the versions after the
// installed one, so from v1 they are v2 and v3.
const QString v1 = u"{11111111-0000-0000-0000-000000000001}"_s;
const QString v2 = u"{11111111-0000-0000-0000-000000000002}"_s;
const QString v3 = u"{11111111-0000-0000-0000-000000000003}"_s;

// Builds a group whose clsid "{G<gid>}" lets appInfo name it, with one module "file<gid>" in
// %program% and one action for each (version, fid) pair, all with the same remaining fields.
ModuleGroup group(qint32 gid, bool required, std::vector<std::pair<QString, qint32>> actions,
                  std::vector<ModuleGroup> nested = {}) {
    ModuleGroup g;
    g.gid = gid;
    g.clsid = u"{G%1}"_s.arg(gid);
    g.title = u"Group %1"_s.arg(gid);
    g.required = required;
    Module module;
    module.destFolder = u"%program%"_s;
    module.filename = u"file%1"_s.arg(gid);
    for (const auto& [version, fid] : actions)
        module.actions.push_back({version, 1, fid, 100, {}});
    g.modules.push_back(module);
    g.groups = std::move(nested);
    return g;
}

// Three versions; a required group with an optional group inside it, and one more optional
// group inside that; a required workaround group; an optional group of the first version only.
Application application() {
    Application app;
    app.aid = u"7"_s;
    app.clsid = u"{APP}"_s;
    // The non-ASCII title checks that the built document keeps its characters, as updateInfo
    // compares.
    app.title = u"Überprüfung ščž"_s;
    app.versions = {v1, v2, v3};
    // Group 1 (required, actions in v2 and v3) holds group 2 (optional, v3), which holds group 3
    // (optional, v2).
    app.groups.push_back(
        group(1, true, {{v2, 11}, {v3, 12}}, {group(2, false, {{v3, 21}}, {group(3, false, {{v2, 31}})})}));
    // The workaround group acts only in v3; the builder marks its title, which updateInfo checks.
    ModuleGroup workaround = group(4, true, {{v3, 0}});
    workaround.workaround = true;
    app.groups.push_back(workaround);
    // Group 5 acts only in v1, so it is offered only when everything is asked for or the version
    // is unknown.
    app.groups.push_back(group(5, false, {{v1, 51}}));
    return app;
}

// "gid:required[actions](nested groups)", groups separated by commas.
QString describeGroups(const QDomElement& groups) {
    // For example, "1:1[2](2:0[1](3:0[1]))" is gid 1, required, with 2 actions, holding gid 2,
    // optional, with 1 action, and so on. Actions are counted below the group's own modules
    // element only, so a nested group's actions are not added to its parent.
    QStringList parts;
    for (QDomElement g = groups.firstChildElement(u"group"_s); !g.isNull(); g = g.nextSiblingElement(u"group"_s)) {
        const int actions = g.firstChildElement(u"modules"_s).elementsByTagName(u"moduleaction"_s).count();
        // The two-string arg fills %1 and %2, and the following arg fills %3 with the count.
        QString part =
            u"%1:%2[%3]"_s.arg(g.attribute(u"gid"_s), g.firstChildElement(u"required"_s).text()).arg(actions);
        const QDomElement nested = g.firstChildElement(u"groups"_s);
        if (!nested.isNull())
            part += u"("_s + describeGroups(nested) + u")"_s;
        parts << part;
    }
    return parts.join(u',');
}

// A well-formed GetUpdateInfo call made by the client's own SoapEnvelope; an empty result on
// failure is caught by strictness's isEmpty check.
QByteArray validBody() {
    auto body = updater::SoapEnvelope::request(
        u"GetUpdateInfo"_s, {{u"aAppInfo"_s, QStringList{u"{APP}@id"_s, v1, u"{G1}"_s}}, {u"aAll"_s, false}});
    return body.ok() ? *body : QByteArray();
}

} // namespace

class TestUpdateServer final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Offered are the versions after the installed one and the groups with something to do
    // in them, nested as in the manifest; a group the client has is required.
    void updateInfo_data() {
        QTest::addColumn<QStringList>("appInfo");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("versions"); // empty: no lines at all
        QTest::addColumn<QString>("groups");

        // "{app}" in lower case still matches "{APP}". From v1, group 1 has its v2 and v3 actions,
        // group 2 its v3 action, group 3 its v2 action, and workaround group 4 its one action;
        // group 5, acting only in v1, is left out.
        QTest::newRow("from the first version") << QStringList{u"{app}@id"_s, v1, u"{G1}"_s} << false
                                                << QStringList{v2, v3} << u"1:1[2](2:0[1](3:0[1])),4:1[1]"_s;
        // From v2, group 1 keeps only its v3 action, group 2 becomes required because "{g2}" is
        // installed (again regardless of case), and group 3 disappears because its only action is
        // in v2.
        QTest::newRow("from the second, an optional group installed")
            << QStringList{u"{APP}@id"_s, v2, u"{G1}"_s, u"{g2}"_s} << false << QStringList{v3}
            << u"1:1[1](2:1[1]),4:1[1]"_s;
        // Nothing newer and nothing asked for: build returns no lines at all.
        QTest::newRow("up to date") << QStringList{u"{APP}@id"_s, v3} << false << QStringList() << QString();
        QTest::newRow("up to date, all asked for") << QStringList{u"{APP}@id"_s, v3} << true << QStringList{v1, v2, v3}
                                                   << u"1:1[2](2:0[1](3:0[1])),4:1[1],5:0[1]"_s;
        // A version not in the manifest gets the same answer as asking for all.
        QTest::newRow("unknown version: everything")
            << QStringList{u"{APP}@id"_s, u"{OTHER}"_s} << false << QStringList{v1, v2, v3}
            << u"1:1[2](2:0[1](3:0[1])),4:1[1],5:0[1]"_s;
    }
    void updateInfo() {
        QFETCH(QStringList, appInfo);
        QFETCH(bool, all);
        QFETCH(QStringList, versions);
        QFETCH(QString, groups);

        const QStringList lines = UpdateInfoBuilder::build(application(), appInfo, all);
        if (versions.isEmpty()) {
            QCOMPARE(lines, QStringList());
            return;
        }
        QDomDocument document;
        // The lines joined with newlines must form one XML document.
        QVERIFY(document.setContent(lines.join(u'\n')));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.attribute(u"aid"_s), u"7"_s);
        QCOMPARE(root.firstChildElement(u"title"_s).text(), u"Überprüfung ščž"_s);
        QCOMPARE(root.firstChildElement(u"clsid"_s).text(), u"{APP}"_s);
        QStringList offered;
        for (QDomElement v = root.firstChildElement(u"versions"_s).firstChildElement(u"version"_s); !v.isNull();
             v = v.nextSiblingElement(u"version"_s))
            offered << v.firstChildElement(u"clsid"_s).text();
        QCOMPARE(offered, versions);
        QCOMPARE(describeGroups(root.firstChildElement(u"groups"_s)), groups);

        // The workaround group carries the marker the selection page hides it by.
        for (QDomElement g = root.firstChildElement(u"groups"_s).firstChildElement(u"group"_s); !g.isNull();
             g = g.nextSiblingElement(u"group"_s)) {
            // Only gid 4 may carry the marker, and it must.
            const bool marked = g.firstChildElement(u"title"_s).text().contains(u"*** workaround ***"_s);
            QCOMPARE(marked, g.attribute(u"gid"_s) == u"4"_s);
        }
    }

    // The demo repository loads, and the updater's own reader takes every document built
    // from it: updates, sound sizes, and the optional group nested in brimlet's program.
    void sampleIsReadByTheUpdater() {
        const auto repository = Repository::load(QStringLiteral(UPDATE_SERVER_SAMPLE));
        QVERIFY2(repository.ok(), qPrintable(repository.ok() ? QString() : repository.error().message));
        // The sample must hold exactly two applications.
        QCOMPARE(repository->applications().size(), std::size_t{2});
        for (const Application& app : repository->applications()) {
            updater::UpdateInfoDocument document;
            QVERIFY(
                document.load(UpdateInfoBuilder::build(app, {app.clsid + u"@id"_s, app.versions.first()}, false)).ok());
            QVERIFY(document.hasUpdates());
            QVERIFY(document.validate().ok());
            QCOMPARE(document.clsid(), app.clsid);
            // Only the application in the brimlet folder has an optional group.
            QCOMPARE(updater::HasOptionalGroup(document.groups()), app.folder == u"brimlet"_s);
        }
    }

    // A sloppy call gets a SOAP fault that says what is wrong with it; a careful one with other
    // prefixes gets its answer.
    void strictness_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("soapAction"); // "-": no header
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fault"); // empty: answered

        // Values of the careful call; each row below changes one of them.
        const QByteArray type = "text/xml; charset=utf-8";
        const QByteArray action = "\"urn:kvupdaterIntf-Ikvupdater#GetUpdateInfo\"";
        const QByteArray body = validBody();
        // Returns a copy of the valid body with every occurrence of from replaced by to.
        const auto with = [&body](const char* from, const char* to) {
            return QByteArray(body).replace(from, to);
        };

        QTest::newRow("careful call") << QByteArray("POST") << type << action << body << QString();
        // The prefixes are renamed consistently (SOAP-ENV to e, xsd to s, NS1 to k) and the
        // content type has no charset; the call must still be answered.
        QTest::newRow("other prefixes")
            << QByteArray("POST") << QByteArray("text/xml") << action
            << with("SOAP-ENV", "e").replace("xsd:", "s:").replace("xmlns:xsd", "xmlns:s").replace("NS1", "k")
            << QString();
        // The fault column gives a substring the faultstring must contain.
        QTest::newRow("GET") << QByteArray("GET") << type << action << body << u"POST"_s;
        QTest::newRow("SOAP 1.2 media type")
            << QByteArray("POST") << QByteArray("application/soap+xml") << action << body << u"text/xml"_s;
        QTest::newRow("Latin-1") << QByteArray("POST") << QByteArray("text/xml; charset=ISO-8859-1") << action << body
                                 << u"UTF-8"_s;
        QTest::newRow("no SOAPAction") << QByteArray("POST") << type << QByteArray("-") << body << u"missing"_s;
        QTest::newRow("SOAPAction unquoted")
            << QByteArray("POST") << type << QByteArray("urn:kvupdaterIntf-Ikvupdater#GetUpdateInfo") << body
            << u"quoted"_s;
        QTest::newRow("SOAPAction of another operation")
            << QByteArray("POST") << type << QByteArray("\"urn:kvupdaterIntf-Ikvupdater#GetVersionInfo\"") << body
            << u"does not belong"_s;
        QTest::newRow("operation in another namespace")
            << QByteArray("POST") << type << action << with("urn:kvupdaterIntf-Ikvupdater", "urn:other")
            << u"not in the namespace"_s;
        QTest::newRow("SOAP 1.2 envelope")
            << QByteArray("POST") << type << action
            << with("http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope")
            << u"SOAP 1.2"_s;
        QTest::newRow("no encodingStyle")
            << QByteArray("POST") << type << action
            << with(" SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"", "") << u"encodingStyle"_s;
        QTest::newRow("untyped parameter") << QByteArray("POST") << type << action
                                           << with("<aAll xsi:type=\"xsd:boolean\">", "<aAll>") << u"no xsi:type"_s;
        QTest::newRow("wrongly typed parameter") << QByteArray("POST") << type << action
                                                 << with("\"xsd:boolean\"", "\"xsd:string\"") << u"expected boolean"_s;
        QTest::newRow("old schema namespace")
            << QByteArray("POST") << type << action
            << with("http://www.w3.org/2001/XMLSchema\"", "http://www.w3.org/1999/XMLSchema\"")
            << u"is no array of xsd:string"_s;
        QTest::newRow("array count wrong")
            << QByteArray("POST") << type << action << with("xsd:string[3]", "xsd:string[4]")
            << u"declares 4 items but holds 3"_s;
        QTest::newRow("array without arrayType") << QByteArray("POST") << type << action
                                                 << with(" SOAP-ENC:arrayType=\"xsd:string[3]\"", "") << u"arrayType"_s;
        QTest::newRow("untyped array item")
            << QByteArray("POST") << type << action << with("<item xsi:type=\"xsd:string\">{APP}", "<item>{APP}")
            << u"item 0 has no xsi:type"_s;
        QTest::newRow("qualified parameter")
            << QByteArray("POST") << type << action << with("<aAll ", "<NS1:aAll ").replace("</aAll>", "</NS1:aAll>")
            << u"unqualified element <aAll>"_s;
        QTest::newRow("unknown operation")
            << QByteArray("POST") << type << QByteArray("\"urn:kvupdaterIntf-Ikvupdater#GetNews\"")
            << with("GetUpdateInfo", "GetNews") << u"no operation GetNews"_s;
        // Cutting the body in half leaves XML that is not well-formed.
        QTest::newRow("not XML") << QByteArray("POST") << type << action << body.left(body.size() / 2)
                                 << u"well-formed"_s;
    }
    void strictness() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, soapAction);
        QFETCH(QByteArray, body);
        QFETCH(QString, fault);

        // Guards against validBody having failed, which would leave every row empty.
        QVERIFY(!body.isEmpty());
        QTemporaryDir empty;
        // An empty repository is enough: even the careful call is answered with a
        // GetUpdateInfoResponse.
        UpdateServer server(*Repository::load(empty.path()), {});
        HttpRequestData request;
        request.method = method;
        request.path = ServiceDocuments::soapPath;
        request.headers.insert("content-type", contentType);
        if (soapAction != "-")
            request.headers.insert("soapaction", soapAction);
        request.body = body;
        // The request goes to handle directly, without a socket.
        const HttpReply reply = server.handle(request);
        const QString answer = QString::fromUtf8(reply.body);
        if (fault.isEmpty()) {
            QVERIFY2(reply.status == 200, qPrintable(answer));
            QVERIFY(answer.contains(u"GetUpdateInfoResponse"_s));
            return;
        }
        // Every refusal is HTTP 500 with faultcode SOAP-ENV:Client.
        QCOMPARE(reply.status, 500);
        QDomDocument document;
        QVERIFY(document.setContent(reply.body));
        QCOMPARE(document.elementsByTagName(u"faultcode"_s).item(0).toElement().text(), u"SOAP-ENV:Client"_s);
        const QString faultString = document.elementsByTagName(u"faultstring"_s).item(0).toElement().text();
        QVERIFY2(faultString.contains(fault), qPrintable(faultString));
    }

    // The program as tests and demos run it: its port on the first line, documents that point
    // at itself, a control file read per request, the client log, and files streamed whole.
    void runsAsProcess() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString repository = work.filePath(u"repository"_s);
        QVERIFY(QDir().mkpath(repository + u"/app/files"_s));
        QFile big(repository + u"/app/files/big.bin"_s);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Only the last 5 bytes are written; reading them back below checks that the download
        // reached the file's end, not only its size.
        const qint64 bigSize = 96 * 1024 * 1024 + 3; // mostly a hole: cheap to make, costly to hold
        QVERIFY(big.resize(bigSize));
        QVERIFY(big.seek(bigSize - 5));
        big.write("tail!");
        big.close();
        QFile manifest(repository + u"/app/app.json"_s);
        QVERIFY(manifest.open(QIODevice::WriteOnly));
        // fid 9 is the id that GetFileNameByID(9) resolves below.
        manifest.write(R"({"clsid": "{APP}", "versions": ["{V1}"], "groups": [{"gid": 1, "modules": [
            {"filename": "big.bin", "actions": [{"version": "{V1}", "updatemode": 1, "fid": 9, "file": "big.bin"}]}]}]})");
        manifest.close();

        const QString control = work.filePath(u"control"_s);
        const QString clientLog = work.filePath(u"clients.log"_s);
        QProcess server;
        server.setProgram(QStringLiteral(UPDATE_SERVER_EXE));
        server.setArguments({repository, u"--control"_s, control, u"--client-log"_s, clientLog});
        server.start();
        QVERIFY(server.waitForStarted());
        // Waits for the first line, the port; on a timeout the server's error output is shown.
        while (!server.canReadLine())
            QVERIFY2(server.waitForReadyRead(10000), server.readAllStandardError().constData());
        const quint16 port = server.readLine().trimmed().toUShort();
        QVERIFY(port > 0);
        const QString base = u"http://127.0.0.1:%1"_s.arg(port);

        platform::CurlHttpClientFactory http;
        auto client = http.create();
        platform::HttpRequest request;
        request.url = base + u"/kvupdate.xml"_s;
        // kvupdate.xml is the configuration document; its three addresses must point at this
        // server's own port.
        const auto config = client->fetch(request);
        QVERIFY(config.ok());
        QDomDocument configDocument;
        QVERIFY(configDocument.setContent(config->body));
        const QDomElement root = configDocument.documentElement();
        const ServiceAddresses addresses{root.firstChildElement(u"defWSDL"_s).text(),
                                         root.firstChildElement(u"defURL"_s).text(),
                                         root.firstChildElement(u"defHTTP"_s).text()};
        QCOMPARE(addresses.defWSDL, base + u"/wsdl/Ikvupdater"_s);
        QCOMPARE(addresses.defURL, base + u"/soap/Ikvupdater"_s);
        QCOMPARE(addresses.defHTTP, base + u"/files/"_s);

        const auto service = updater::GetUpdaterService(http, addresses);
        QFile rules(control);
        QVERIFY(rules.open(QIODevice::WriteOnly));
        // The control file is read per request, so writing it after the service exists still takes
        // effect; this rule faults only the next GetVersionInfo, with the text Wartung.
        rules.write("# the next call only\nGetVersionInfo fault Wartung x1\n");
        rules.close();
        const auto refused = service->GetVersionInfo();
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().message.contains(u"Wartung"_s), qPrintable(refused.error().message));
        // The rule is used up, so the second call is answered normally.
        const auto version = service->GetVersionInfo();
        QVERIFY(version.ok());
        QCOMPARE(*version, Repository::defaultVersionText);

        // The leading blank and the non-ASCII title must reach the log unchanged.
        const QStringList clientInfo{u"1.0.0.1"_s, u"Überprüfung ščž"_s, u" Debian"_s, u"Solwen"_s};
        QVERIFY(service->SetClientData(clientInfo).ok());
        QFile log(clientLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log holds the client data as a JSON array of the same strings in order.
        QCOMPARE(QJsonDocument::fromJson(log.readAll()).array().toVariantList(),
                 QJsonArray::fromStringList(clientInfo).toVariantList());

        const auto name = service->GetFileNameByID(9);
        QVERIFY(name.ok());
        // The name the service returns is appended to defHTTP to form the download address.
        request.url = addresses.defHTTP + *name;
        const QString downloaded = work.filePath(u"download.bin"_s);
        const auto download = client->download(request, downloaded);
        QVERIFY2(download.ok(), qPrintable(download.ok() ? QString() : download.error().message));
        QCOMPARE(download->status, 200);
        QFile arrived(downloaded);
        QCOMPARE(arrived.size(), bigSize);
        QVERIFY(arrived.open(QIODevice::ReadOnly));
        QVERIFY(arrived.seek(bigSize - 5));
        QCOMPARE(arrived.read(5), QByteArray("tail!"));

        // "app/../app.json" would reach the manifest; the server answers 404, and fetch still
        // succeeds because an HTTP status is a result, not an error.
        request.url = addresses.defHTTP + u"app/../app.json"_s;
        const auto outside = client->fetch(request);
        QVERIFY(outside.ok());
        QCOMPARE(outside->status, 404);

        server.terminate();
        QVERIFY(server.waitForFinished());
    }
};

QTEST_GUILESS_MAIN(TestUpdateServer)
#include "tst_updateserver.moc"
