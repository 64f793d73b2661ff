// Both configuration loaders over a real local copy in a temporary folder, with the
// registry, HTTP, the connection state and the prompt faked.
#include "components/i18n/LanguageDispatcher.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeHttpClientFactory.h"
#include "platform/fake/FakeInternetState.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryHive.h"
#include "updater_app/core/config/ConfigDocument.h"
#include "updater_app/core/config/TrayConfigLoader.h"
#include "updater_app/core/config/UpdaterSettings.h"
#include "updater_app/core/config/WizardConfigLoader.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using platform::DialogButton;
using platform::Hive;
using platform::RegistryValue;
using Answer = fake::FakeHttpClientFactory::Answer;

namespace {

// The httpcfgfile address most rows use; the fake HTTP client answers only under this exact
// string, and requested() is compared against it.
const QString serverAddress = u"http://cfg.test/kvupdate.xml"_s;
// A document giving all three addresses as http URLs with a host; it parses to goodAddresses, in
// the order defWSDL, defURL, defHTTP.
const QByteArray good = "<kvupdate><defWSDL>http://svc.test/wsdl</defWSDL><defURL>http://svc.test/soap</defURL>"
                        "<defHTTP>http://files.test/</defHTTP></kvupdate>";
// Has an XML declaration, a root named config rather than kvupdate, and only defWSDL; it is still
// loaded, and the two missing elements come out as null strings, as in minimalAddresses.
const QByteArray minimal = "<?xml version=\"1.0\"?>\n<config><defWSDL>http://new.test/wsdl</defWSDL></config>";
// A key=value line with no markup at all; as a local copy it gives IDS_1, not IDS_6.
const QByteArray notXml = "defWSDL=http://svc.test/wsdl";
// defWSDL holds only a space, CR, LF and a tab; as a local copy this gives IDS_6 where notXml
// gives IDS_1, so it fails on the address, not on the syntax.
const QByteArray blank = "<c><defWSDL> \r\n\t </defWSDL><defURL>http://svc.test/soap</defURL></c>";
// A good document whose downloads would come from the machine's own files.
const QByteArray fileDownloads = QByteArray(good).replace("http://files.test/", "file:///etc/");

// A good document with elements nested `depth` deep below its root beside defWSDL.
QByteArray nested(int depth) {
    // Depth counts only the <x> levels below the root. The table accepts 63 and refuses 70, so
    // changing the depth limit in DocumentLimits moves those two rows.
    return "<kvupdate><defWSDL>http://svc.test/wsdl</defWSDL>" + QByteArray("<x>").repeated(depth) +
           QByteArray("</x>").repeated(depth) + "</kvupdate>";
}
// A good document made longer than any document may be by a comment.
QByteArray oversize() {
    // The comment alone is DocumentLimits().maxBytes bytes, so the whole document is longer than
    // maxBytes by its markup, whatever that limit is, and it is still well-formed, so only the
    // length check can refuse it.
    return "<kvupdate><!--" + QByteArray(DocumentLimits().maxBytes, 'x') +
           "--><defWSDL>http://svc.test/wsdl</defWSDL>" + "</kvupdate>";
}

// Each list follows the order of Scene::current(); minimalAddresses uses null QStrings because the
// loaders leave missing elements null.
const QStringList goodAddresses = {u"http://svc.test/wsdl"_s, u"http://svc.test/soap"_s, u"http://files.test/"_s};
const QStringList minimalAddresses = {u"http://new.test/wsdl"_s, QString(), QString()};
// The state Scene starts in: defWSDL is set to the marker and the other two are
// default-constructed. A failed load must leave exactly this.
const QStringList untouched = {u"untouched"_s, QString(), QString()};

// The texts EnsureConfig reports. "\r" breaks their lines, and each is compared whole with
// ErrorText, so any change in wording fails every row that expects it.
const QString IDS_1 = u"Configuration file error (no XML format)"_s;
const QString cannotUpdate = u"The configuration file for the kvliveupdate cannot\rbe updated via the Internet!\r\r"
                             "Check your Internet connection\ror contact Solwen."_s;
const QString IDS_6 = u"Configuration error. Please try again later!"_s;

// A folder of its own as AppDir, the machine key with httpcfgfile, and both loaders filling
// the same addresses. "%dir%" in an address stands for the folder.
struct Scene {
    // The marker in defWSDL shows whether a loader wrote the addresses at all. The machine key is
    // created up front, so it exists in every test, including the one that sets no value on it.
    Scene() {
        addresses.defWSDL = u"untouched"_s;
        fake.registry().hive(Hive::LocalMachine).createKey({u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s});
    }

    QString local(const QString& address) const { return QString(address).replace(u"%dir%"_s, dir.path()); }
    // An empty address is still written, so the value exists but is empty, which is the case the
    // "empty httpcfgfile" rows cover.
    void setHttpcfgfile(const QString& address) { setMachineValue(u"httpcfgfile"_s, local(address)); }
    // Writes a string value under the same machine key the constructor creates.
    void setMachineValue(const QString& name, const QString& text) {
        fake.registry()
            .hive(Hive::LocalMachine)
            .createKey({u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s})
            .setValue(name, RegistryValue::fromString(text));
    }
    // The local copy both loaders work on, because each is given dir.path(). Every check of the
    // copy reads this one file.
    QString copyPath() const { return QDir(dir.path()).filePath(u"kvupdate.xml"_s); }
    void setCopy(const QByteArray& text) { write(copyPath(), text); }
    // The copy's content; a null array when there is none.
    QByteArray copy() const {
        QFile file(copyPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // On a failed open, QVERIFY records the failure and returns from write only; the calling test
    // carries on and fails later on its own comparisons.
    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Ordered like the expected lists, so one QCOMPARE checks all three addresses.
    QStringList current() const { return {addresses.defWSDL, addresses.defURL, addresses.defHTTP}; }
    // The URLs of every request the fake HTTP client received, in order. An empty list means no
    // fetch was tried.
    QStringList requested() const {
        QStringList urls;
        for (const auto& request : fake.http().requests())
            urls << request.request.url;
        return urls;
    }

    // Members are constructed in declaration order. The fake platform and the folder must exist
    // before the writer and the loaders take references to them, and addresses and document must
    // exist before the loaders that hold them.
    fake::FakePlatform fake;
    QTemporaryDir dir;
    DirectMachineStateWriter writer{fake.platform(), dir.path()};
    ServiceAddresses addresses;
    QDomDocument document;
    // Only the wizard's loader gets the dialogs and the DOM document. Both loaders share the
    // writer and the one ServiceAddresses, so either can be seen through current().
    WizardConfigLoader wizard{writer,   fake.internetState(), fake.dialogs(), dir.path(), DocumentLimits(), document,
                              addresses};
    // The tray's loader is given no dialogs, so trayEnsureConfig can require that no prompt was
    // shown.
    TrayConfigLoader tray{writer, fake.internetState(), dir.path(), DocumentLimits(), addresses};
};

// The user answers Retry; after `connectAfter` prompts the connection is up.
class ConnectingDialogs final : public platform::Dialogs {
public:
    // connectAfter counts prompts: on that prompt and every later one the fake connection goes
    // online.
    ConnectingDialogs(fake::FakeInternetState& internet, int connectAfter)
        : m_internet(internet)
        , m_connectAfter(connectAfter) {}
    // Always answers Retry. With connectAfter 2, the first prompt leaves the connection down and
    // the second brings it up, so the loader's next check after the second prompt finds it online.
    DialogButton ask(const platform::DialogRequest& request) override {
        requests.append(request);
        if (requests.size() >= m_connectAfter)
            m_internet.setOnline(true);
        return DialogButton::Retry;
    }
    QList<platform::DialogRequest> requests;

private:
    fake::FakeInternetState& m_internet;
    int m_connectAfter;
};

} // namespace

class TestConfigLoaders final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void addresses_data();
    void addresses();
    void wizardEnsureConfig_data();
    void wizardEnsureConfig();
    void offlinePromptRetry();
    void refetchKeepsGoodCopy_data();
    void refetchKeepsGoodCopy();
    void trayEnsureConfig_data();
    void trayEnsureConfig();
    void emptyAddressTrayThenWizard();

private:
    // Held for the whole run so the loaders' texts come from English, the language the expected
    // strings are written in.
    std::unique_ptr<LanguageDispatcher> m_language;
};

void TestConfigLoaders::initTestCase() {
    // What the loaders refuse is logged; the data module's test looks at the log.
    QLoggingCategory::setFilterRules(u"kv.updater=false"_s);
    m_language = std::make_unique<LanguageDispatcher>(T_dm::languages());
    m_language->setActiveLanguage(T_dm::English);
}

// Each address a document gives is an http or https address with a host; defURL and defHTTP
// may be left empty. Anything else refuses the whole document as one that is no XML is.
void TestConfigLoaders::addresses_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");

    // Every element gets the same rows; the name is converted to UTF-8 because QTest::addRow takes
    // a printf-style format.
    for (const QString& element : {u"defWSDL"_s, u"defURL"_s, u"defHTTP"_s}) {
        const QByteArray name = element.toUtf8();
        QTest::addRow("%s http", name.data()) << element << u"http://svc.test/x"_s << true;
        QTest::addRow("%s HTTPS with port, blanks around", name.data())
            << element << u"\n  HTTPS://svc.test:8443/x?y=1\n"_s << true;
        QTest::addRow("%s a file URL", name.data()) << element << u"file:///etc/"_s << false;
        QTest::addRow("%s ftp", name.data()) << element << u"ftp://svc.test/x"_s << false;
        QTest::addRow("%s javascript", name.data()) << element << u"javascript:alert(1)"_s << false;
        QTest::addRow("%s no host", name.data()) << element << u"http:///x"_s << false;
        QTest::addRow("%s no slashes", name.data()) << element << u"https:svc.test/x"_s << false;
        QTest::addRow("%s a path", name.data()) << element << u"/srv/kvupdate/x"_s << false;
        QTest::addRow("%s a host alone", name.data()) << element << u"svc.test"_s << false;
        // An empty value is accepted for defURL and defHTTP only, because defWSDL is required.
        QTest::addRow("%s empty", name.data()) << element << QString() << (element != u"defWSDL"_s);
    }
}

void TestConfigLoaders::addresses() {
    QFETCH(QString, element);
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    // All three start from accepted addresses, so the replaced element is the only one that can
    // cause a refusal.
    ServiceAddresses given{u"http://svc.test/wsdl"_s, u"http://svc.test/soap"_s, u"https://files.test/"_s};
    (element == u"defWSDL"_s ? given.defWSDL : element == u"defURL"_s ? given.defURL : given.defHTTP) = address;
    QDomDocument document;
    // The document is built through DOM so that addresses such as "?y=1" or "javascript:alert(1)"
    // are escaped into well-formed text. An empty address gives an empty text node.
    QDomElement root = document.createElement(u"kvupdate"_s);
    document.appendChild(root);
    for (const auto& [name, text] : {std::pair{u"defWSDL"_s, given.defWSDL}, std::pair{u"defURL"_s, given.defURL},
                                     std::pair{u"defHTTP"_s, given.defHTTP}}) {
        root.appendChild(document.createElement(name)).appendChild(document.createTextNode(text));
    }

    // Parses the serialised bytes with the default limits, the same path a copy on disk goes
    // through.
    const Result<ServiceAddresses> parsed = ConfigDocument::parse(document.toByteArray(), DocumentLimits());
    QCOMPARE(parsed.ok(), accepted);
    if (accepted) {
        // For example, the padded HTTPS row comes back with its newlines, spaces and upper-case
        // scheme unchanged.
        QCOMPARE(*parsed, given); // as written
    } else {
        // An empty value fails with NotFound and any other refused value with BadFormat. The
        // message must name the element, e.g. "defURL", so the log shows which one was refused.
        QCOMPARE(parsed.error().code, address.isEmpty() ? Error::Code::NotFound : Error::Code::BadFormat);
        QVERIFY2(parsed.error().message.contains(element), qPrintable(parsed.error().message));
    }
}

void TestConfigLoaders::wizardEnsureConfig_data() {
    // The status column matters only when served comes from the fake HTTP client; for a "%dir%"
    // address the served bytes are written to that file instead.
    QTest::addColumn<QByteArray>("copy"); // null: no local copy
    QTest::addColumn<QString>("httpcfgfile");
    QTest::addColumn<QByteArray>("served"); // null: the address does not answer
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("fromTray");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QByteArray>("copyAfter"); // null: no copy afterwards
    QTest::addColumn<int>("prompts");

    // A null array, unlike an empty one, tells Scene and the test to write nothing and to expect
    // no file.
    const QByteArray none;
    // clang-format off
    QTest::newRow("good copy, offline") << good << serverAddress << none << 200 << false << false
        << true << QString() << goodAddresses << good << 0;
    QTest::newRow("copy without defURL and defHTTP") << minimal << serverAddress << none << 200 << true << false
        << true << QString() << minimalAddresses << minimal << 0;
    // Even though the server would answer good, a broken copy is not replaced: the load fails with
    // IDS_1, and no copy is left afterwards.
    QTest::newRow("copy not XML") << notXml << serverAddress << good << 200 << true << false
        << false << IDS_1 << untouched << none << 0;
    QTest::newRow("copy not XML, from the tray") << notXml << serverAddress << good << 200 << true << true
        << false << IDS_1 << untouched << none << 0;
    QTest::newRow("copy with blank defWSDL") << blank << serverAddress << good << 200 << true << false
        << false << IDS_6 << untouched << none << 0;
    QTest::newRow("copy with a file defHTTP") << fileDownloads << serverAddress << good << 200 << true << false
        << false << IDS_6 << untouched << none << 0;
    QTest::newRow("no copy, fetched") << none << serverAddress << good << 200 << true << false
        << true << QString() << goodAddresses << good << 0;
    // An empty httpcfgfile gives cannotUpdate rather than a prompt or a request.
    QTest::newRow("no copy, empty httpcfgfile") << none << QString() << good << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("no copy, server unreachable") << none << serverAddress << none << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("no copy, HTTP error") << none << serverAddress << QByteArray("<html/>") << 404 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("no copy, fetched not XML") << none << serverAddress << notXml << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("no copy, fetched blank defWSDL") << none << serverAddress << blank << 200 << true << false
        << false << IDS_6 << untouched << none << 0;
    // A fetched file defHTTP is reported as cannotUpdate, while the same document as a local copy
    // gives IDS_6.
    QTest::newRow("no copy, fetched a file defHTTP") << none << serverAddress << fileDownloads << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("no copy, fetched nested too deep") << none << serverAddress << nested(70) << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("no copy, fetched too long") << none << serverAddress << oversize() << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    // The size limit also holds when the document is read from a file path rather than over HTTP.
    QTest::newRow("httpcfgfile a file too long") << none << u"%dir%/source.xml"_s << oversize() << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    QTest::newRow("copy nested too deep") << nested(70) << serverAddress << good << 200 << true << false
        << false << IDS_1 << untouched << none << 0;
    // At depth 63 the document loads and is kept as the copy byte for byte; only defWSDL is
    // filled.
    QTest::newRow("copy nested as deep as allowed") << nested(63) << serverAddress << none << 200 << true << false
        << true << QString() << QStringList{u"http://svc.test/wsdl"_s, QString(), QString()} << nested(63) << 0;
    QTest::newRow("no copy, unsupported scheme") << none << u"ftp://cfg.test/kvupdate.xml"_s << good << 200 << true
        << false << false << cannotUpdate << untouched << none << 0;
    // A plain file path is read directly, and its content becomes the local copy just as a
    // download would.
    QTest::newRow("httpcfgfile a file path") << none << u"%dir%/source.xml"_s << minimal << 200 << true << false
        << true << QString() << minimalAddresses << minimal << 0;
    QTest::newRow("httpcfgfile a file URL") << none << u"file://%dir%/source.xml"_s << good << 200 << true << false
        << true << QString() << goodAddresses << good << 0;
    QTest::newRow("httpcfgfile a missing file") << none << u"%dir%/missing.xml"_s << none << 200 << true << false
        << false << cannotUpdate << untouched << none << 0;
    // Offline from the tray the load gives up silently: no prompt and no error text.
    QTest::newRow("offline, from the tray") << none << serverAddress << good << 200 << false << true
        << false << QString() << untouched << none << 0;
    // Offline in the wizard, one prompt is shown; after the fake's answer the load fails with no
    // error text.
    QTest::newRow("offline, Cancel") << none << serverAddress << good << 200 << false << false
        << false << QString() << untouched << none << 1;
    // clang-format on
}

void TestConfigLoaders::wizardEnsureConfig() {
    QFETCH(QByteArray, copy);
    QFETCH(QString, httpcfgfile);
    QFETCH(QByteArray, served);
    QFETCH(int, status);
    QFETCH(bool, online);
    QFETCH(bool, fromTray);
    QFETCH(bool, loaded);
    QFETCH(QString, errorText);
    QFETCH(QStringList, addresses);
    QFETCH(QByteArray, copyAfter);
    QFETCH(int, prompts);

    // A fresh Scene per row gives each row its own folder, registry and fake HTTP answers.
    Scene s;
    if (!copy.isNull())
        s.setCopy(copy);
    s.setHttpcfgfile(httpcfgfile);
    if (httpcfgfile.contains(u"%dir%"_s)) {
        if (!served.isNull())
            Scene::write(s.local(httpcfgfile).remove(u"file://"_s), served);
    } else if (!served.isNull()) {
        // Answers only the exact address with the row's status and body; a null served leaves the
        // address unanswered.
        s.fake.http().answer(httpcfgfile, {status, served, "text/xml", {}, std::nullopt});
    }
    s.fake.internetState().setOnline(online);

    QString ErrorText;
    // EnsureConfig fills ErrorText only on failures that report a message.
    QCOMPARE(s.wizard.EnsureConfig(fromTray, ErrorText), loaded);
    QCOMPARE(ErrorText, errorText);
    QCOMPARE(s.current(), addresses);
    // QByteArray compares null and empty as equal, so the next line checks separately that a copy
    // exists exactly when one is expected.
    QCOMPARE(s.copy(), copyAfter);
    QCOMPARE(s.copy().isNull(), copyAfter.isNull());
    QCOMPARE(s.fake.dialogs().requests().size(), prompts);
    // A successful load must also leave the parsed document in the shared QDomDocument.
    if (loaded)
        QVERIFY(!s.document.documentElement().isNull());
    if (!copy.isNull())
        QVERIFY(s.requested().isEmpty()); // a copy that exists is never fetched anew
}

// Retry asks again while the connection is down and fetches once it is up.
void TestConfigLoaders::offlinePromptRetry() {
    Scene s;
    s.setHttpcfgfile(serverAddress);
    s.fake.http().answer(serverAddress, Answer::ok(good));
    s.fake.internetState().setOnline(false);
    // The first prompt leaves the connection down, and the second brings it up.
    ConnectingDialogs dialogs(s.fake.internetState(), 2);
    // A loader of its own carries the connecting dialogs, but it shares the scene's writer,
    // folder, document and addresses, so current() and copy() show what it did.
    WizardConfigLoader wizard(s.writer, s.fake.internetState(), dialogs, s.dir.path(), DocumentLimits(), s.document,
                              s.addresses);

    QString ErrorText;
    QVERIFY(wizard.EnsureConfig(false, ErrorText));
    QVERIFY(ErrorText.isEmpty());
    QCOMPARE(s.current(), goodAddresses);
    QCOMPARE(s.copy(), good);
    // Exactly one request: nothing is fetched while the connection is down, only once after the
    // second Retry.
    QCOMPARE(s.requested(), QStringList{serverAddress});
    QCOMPARE(dialogs.requests.size(), 2);
    // Both prompts are recorded; the first one's text uses "\r" line breaks and its captions use
    // "&" for access keys.
    const platform::DialogRequest& prompt = dialogs.requests.first();
    QCOMPARE(prompt.kind, platform::DialogKind::Information);
    QCOMPARE(
        prompt.text,
        u"kvliveupdate: There is not connection to the internet.\rPlease connect to the internet and try again."_s);
    QCOMPARE(prompt.buttons, (QList<DialogButton>{DialogButton::Retry, DialogButton::Cancel}));
    QCOMPARE(prompt.captions.value(DialogButton::Retry), u"&Retry"_s);
    QCOMPARE(prompt.captions.value(DialogButton::Cancel), u"&Cancel"_s);
}

// A fetch replaces a good copy only with a document that parses; the loaders' fetch
// (a failed first connection, an unanswered weekly check) must never cost the copy.
void TestConfigLoaders::refetchKeepsGoodCopy_data() {
    QTest::addColumn<bool>("tray");
    QTest::addColumn<QByteArray>("served"); // null: unreachable
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fetched");
    const QByteArray none;
    for (const bool tray : {false, true}) {
        const char* loader = tray ? "tray" : "wizard";
        QTest::addRow("%s: unreachable", loader) << tray << none << 200 << false;
        QTest::addRow("%s: HTTP error", loader) << tray << QByteArray("<html/>") << 500 << false;
        QTest::addRow("%s: not XML", loader) << tray << notXml << 200 << false;
        QTest::addRow("%s: blank defWSDL", loader) << tray << blank << 200 << false;
        QTest::addRow("%s: a file defHTTP", loader) << tray << fileDownloads << 200 << false;
        // The first 40 bytes stop in the middle of the first address, so the document is not
        // well-formed.
        QTest::addRow("%s: cut short", loader) << tray << good.left(40) << 200 << false;
        // Only this row replaces the copy, and minimal differs from good, so copy() shows which
        // one is on disk.
        QTest::addRow("%s: sound document", loader) << tray << minimal << 200 << true;
    }
}

void TestConfigLoaders::refetchKeepsGoodCopy() {
    QFETCH(bool, tray);
    QFETCH(QByteArray, served);
    QFETCH(int, status);
    QFETCH(bool, fetched);
    Scene s;
    // The good copy is on disk before the fetch, so each failing row must leave it byte for byte.
    s.setCopy(good);
    s.setHttpcfgfile(serverAddress);
    if (!served.isNull())
        s.fake.http().answer(serverAddress, {status, served, "text/xml", {}, std::nullopt});

    // LoadRemoteConfig returns true only when the fetched document replaced the copy.
    QCOMPARE(tray ? s.tray.LoadRemoteConfig() : s.wizard.LoadRemoteConfig(), fetched);
    QCOMPARE(s.copy(), fetched ? minimal : good);
    QCOMPARE(s.current(), untouched); // fetching alone fills nothing
    if (tray) {
        // The tray re-reads whichever copy is on disk, the new one or the kept good one, so its
        // check succeeds in every row.
        QVERIFY(s.tray.CheckConfig());
        QCOMPARE(s.current(), fetched ? minimalAddresses : goodAddresses);
    } else {
        // The wizard's ParseConfig succeeds only after a successful fetch; with the kept good copy
        // it returns false and fills nothing.
        QCOMPARE(s.wizard.ParseConfig(), fetched); // the connection worker's next step
        QCOMPARE(s.current(), fetched ? minimalAddresses : untouched);
    }
    // Nothing but the copy is left in the folder: no temporary file of a refused fetch.
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), QStringList{u"kvupdate.xml"_s});
    const auto requests = s.fake.http().requests();
    // One request per fetch with no retry, and both timeouts are set to positive values.
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().request.connectTimeoutMs > 0);
    QVERIFY(requests.first().request.totalTimeoutMs > 0);
}

void TestConfigLoaders::trayEnsureConfig_data() {
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QString>("httpcfgfile");
    // An empty value leaves DefaultConfigAddressName unset, so
    // UpdaterSettings::builtInConfigAddress is used.
    QTest::addColumn<QString>("defaultConfigAddress"); // empty: the built-in one
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QByteArray>("copyAfter");
    QTest::addColumn<QStringList>("requested");
    const QByteArray none;
    const QString defaultAddress = u"http://default.test/kvupdate.xml"_s;
    // clang-format off
    QTest::newRow("good copy") << good << QString() << QString() << true
        << true << goodAddresses << good << QStringList();
    // A broken copy is removed and not re-fetched by CheckConfig, even though httpcfgfile is set
    // and online.
    QTest::newRow("copy not XML") << notXml << serverAddress << QString() << true
        << false << untouched << none << QStringList();
    QTest::newRow("copy with blank defWSDL") << blank << serverAddress << QString() << true
        << false << untouched << none << QStringList();
    QTest::newRow("no copy, offline") << none << serverAddress << QString() << false
        << false << untouched << none << QStringList();
    // When httpcfgfile is set it wins over the default address: good is fetched, not minimal.
    QTest::newRow("no copy, httpcfgfile") << none << serverAddress << defaultAddress << true
        << true << goodAddresses << good << QStringList{serverAddress};
    // An empty httpcfgfile falls back to the DefaultConfigAddressName value, so minimal is
    // fetched.
    QTest::newRow("no copy, empty httpcfgfile") << none << QString() << defaultAddress << true
        << true << minimalAddresses << minimal << QStringList{defaultAddress};
    // The built-in address is requested, but the fake does not answer it, so the load fails and no
    // copy is written.
    QTest::newRow("no copy, empty httpcfgfile, built-in default") << none << QString() << QString() << true
        << false << untouched << none << QStringList{UpdaterSettings::builtInConfigAddress};
    // clang-format on
}

void TestConfigLoaders::trayEnsureConfig() {
    QFETCH(QByteArray, copy);
    QFETCH(QString, httpcfgfile);
    QFETCH(QString, defaultConfigAddress);
    QFETCH(bool, online);
    QFETCH(bool, loaded);
    QFETCH(QStringList, addresses);
    QFETCH(QByteArray, copyAfter);
    QFETCH(QStringList, requested);
    Scene s;
    if (!copy.isNull())
        s.setCopy(copy);
    s.setHttpcfgfile(httpcfgfile);
    if (!defaultConfigAddress.isEmpty())
        s.setMachineValue(UpdaterSettings::DefaultConfigAddressName, defaultConfigAddress);
    // Both addresses are answered in every row, with different documents, so the copy and the
    // request list show which address the loader chose.
    s.fake.http().answer(serverAddress, Answer::ok(good));
    s.fake.http().answer(u"http://default.test/kvupdate.xml"_s, Answer::ok(minimal));
    s.fake.internetState().setOnline(online);

    QCOMPARE(s.tray.CheckConfig(), loaded);
    QCOMPARE(s.current(), addresses);
    QCOMPARE(s.copy(), copyAfter);
    QCOMPARE(s.copy().isNull(), copyAfter.isNull());
    QCOMPARE(s.requested(), requested);
    // The tray's loader never prompts, whatever the row.
    QVERIFY(s.fake.dialogs().requests().isEmpty());
}

// The tray's loader fetches the default address and leaves a copy, so the wizard started
// after it finds a configuration; the wizard's own re-fetch fails at once on the empty
// httpcfgfile, without a request, and leaves that copy alone.
void TestConfigLoaders::emptyAddressTrayThenWizard() {
    Scene s;
    s.setHttpcfgfile(QString());
    s.setMachineValue(UpdaterSettings::DefaultConfigAddressName, u"http://default.test/kvupdate.xml"_s);
    s.fake.http().answer(u"http://default.test/kvupdate.xml"_s, Answer::ok(good));
    // With an empty httpcfgfile, the tray fetches the default address and writes good as the copy.
    QVERIFY(s.tray.CheckConfig());

    QString ErrorText;
    // Clears the tray's addresses so that what follows shows only what the wizard filled.
    s.addresses = {};
    QVERIFY(s.wizard.EnsureConfig(false, ErrorText));
    QCOMPARE(s.current(), goodAddresses);
    // An empty httpcfgfile makes the wizard's fetch fail before any request, so the count below
    // stays at the tray's one.
    QVERIFY(!s.wizard.LoadRemoteConfig());
    QCOMPARE(s.fake.http().requests().size(), 1);
    QCOMPARE(s.copy(), good);
}

// Runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestConfigLoaders)

#include "tst_configloaders.moc"
