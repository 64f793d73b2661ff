// The updater's start on a faked machine: the switches, the wizard's preparation with its
// self-registration, the left-over scripts, the configuration's outcome on the form, the
// administrator rights and the helper's vocabulary.
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeElevation.h"
#include "platform/fake/FakeHttpClientFactory.h"
#include "platform/fake/FakeInternetState.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSingleInstance.h"
#include "platform/fake/MemoryAutostartEntries.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryHive.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/base/CommandLineSwitches.h"
#include "updater_app/core/config/UpdaterSettings.h"
#include "updater_app/core/install/BatchFiles.h"
#include "updater_app/core/machine/AdministratorRights.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/ElevatedMachineStateWriter.h"
#include "updater_app/core/machine/MachineStateVerb.h"
#include "updater_app/core/machine/SelfRegistration.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/program/UpdaterProgram.h"
#include "updater_app/gui/tray/T_start.h"
#include "updater_app/gui/wizard/T_main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using platform::DialogButton;
using platform::DialogKind;
using platform::Hive;
using platform::RegistryValue;
using Availability = platform::Elevation::Availability;

namespace {

// Runs the updater's start-up code against a FakePlatform whose registry, folders, dialogs,
// elevation, HTTP and single-instance state the tests set up first and inspect afterwards. Most
// tests build the Wizard fixture, write a configuration copy into its temporary folder, call
// Prepare, and then check the registry keys, the dialog requests and the form's texts. Other tests
// call CommandLineSwitches, UpdaterProgram, AdministratorRights::forWizard,
// ElevatedMachineStateWriter and MachineStateVerb::run directly. RecordingWriter and
// UnreachableService serve as the writer and the service in those tests. updaterKey is the path
// below the local-machine hive under which the registry checks are made.
const QStringList updaterKey = {u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s};
// Its defWSDL holds a non-blank address, which is what lets Prepare report the wizard as ready.
const QByteArray goodConfig = "<c><defWSDL>http://svc.test/wsdl</defWSDL></c>";
// defWSDL holds only a space, CR and LF. The form test expects this to count as a configuration
// error, so the check must trim whitespace rather than test only for emptiness.
const QByteArray blankConfig = "<c><defWSDL> \r\n </defWSDL></c>";

// A faked machine with the updater in a folder of its own, and the wizard over it.
struct Wizard {
    // The order of these steps matters. The program path is set before appDir reads the folders,
    // so the writer works in the temporary folder; preparationRegistersTheUpdater expects apppath
    // to be that folder plus a trailing slash. T_dm needs the writer, and T_main is attached to
    // both only after they exist.
    Wizard() {
        fake.folders().setProgramPath(dir.filePath(u"kvupdate"_s));
        writer = std::make_unique<DirectMachineStateWriter>(fake.platform(), appDir(fake.folders()));
        dm = std::make_unique<T_dm>(fake.platform(), *writer);
        main = std::make_unique<T_main>(fake.platform());
        main->attach(*dm, *writer);
    }
    // Releases the wizard and then T_dm while the writer, the fake platform and the folder they
    // were built on are still alive.
    ~Wizard() {
        main.reset();
        dm.reset();
    }
    platform::RegistryHive& machine() { return fake.registry().hive(Hive::LocalMachine); }
    // Returns null when the path is absent, which the tests use to mean "not registered". key({})
    // returns updaterKey itself.
    const platform::RegistryKey* key(const QStringList& below) { return machine().findKey(updaterKey + below); }
    // Creates an empty subkey named by the given GUID; the uninstallable test counts it as another
    // registered application.
    void addApplication(const QString& guid) { machine().createKey(updaterKey + QStringList{guid}); }
    // Creates or truncates the file in the fixture's folder. A failed open makes QVERIFY return
    // from this helper only, not from the calling test.
    void write(const QString& name, const QByteArray& text) {
        QFile file(QDir(dir.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    bool exists(const QString& name) const { return QFile::exists(QDir(dir.path()).filePath(name)); }

    // Declared first, so it is destroyed last and outlives the fake and the writer built over its
    // path.
    QTemporaryDir dir;
    fake::FakePlatform fake;
    std::unique_ptr<MachineStateWriter> writer;
    std::unique_ptr<T_dm> dm;
    std::unique_ptr<T_main> main;
};

// Records the helper's work instead of doing it.
class RecordingWriter final : public MachineStateWriter {
public:
    // Every override appends its word to done before checking failing. For example, the "write
    // fails" row still records "lastupdate" while the exit code becomes 1.
    Result<void> recordLastUpdate() override { return note(u"lastupdate"_s); }
    // When the note fails, its error is passed on and no id is returned; otherwise a fixed id is
    // returned, which the helper test never compares.
    Result<QString> ensureClientId() override {
        if (Result<void> noted = note(u"clientid"_s); !noted)
            return noted.error();
        return u"{00000000-0000-0000-0000-000000000001}"_s;
    }
    // Configured is recorded as "config" and the other address choice as "config-or-default", one
    // for each refresh verb.
    Result<void> refreshConfigCopy(ConfigAddress address) override {
        return note(address == ConfigAddress::Configured ? u"config"_s : u"config-or-default"_s);
    }
    // Returns AccessDenied while failing is set; otherwise returns an empty success.
    Result<void> note(const QString& what) {
        done.append(what);
        if (failing)
            return Error::accessDenied(u"no"_s);
        return {};
    }
    // Holds the recorded words in call order; helperVocabulary compares it list for list.
    QStringList done;
    bool failing = false;
};

// A service that never answers.
class UnreachableService final : public Ikvupdater {
public:
    // Each call fails with a network error, so the tray's weekly check gets no answer and
    // oneSetOfServiceAddresses expects the NoAnswer outcome.
    Result<QString> GetVersionInfo() override { return Error::network(u"unreachable"_s); }
    Result<QString> GetFileNameByID(qint32) override { return Error::network(u"unreachable"_s); }
    Result<QStringList> GetUpdateInfo(const QStringList&, bool) override { return Error::network(u"unreachable"_s); }
    Result<void> SetClientData(const QStringList&) override { return Error::network(u"unreachable"_s); }
};

} // namespace

// QTest runs each private slot as a test. Each slot ending in _data adds the rows for the slot of
// the same name, and that slot reads the current row with QFETCH.
class TestUpdaterStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void switches_data();
    void switches();
    void uninstallableEndsAfterTheSelfRegistration_data();
    void uninstallableEndsAfterTheSelfRegistration();
    void preparationRegistersTheUpdater();
    void selfRegistrationErrorReachesTheCaller();
    void deleteBatchFilesSparesPendingAndOtherFolders();
    void configurationOutcomeOnTheForm_data();
    void configurationOutcomeOnTheForm();
    void secondStartHandsOverAndTouchesNothing();
    void oneSetOfServiceAddresses();
    void administratorRights_data();
    void administratorRights();
    void elevatedWriterAsksTheHelper();
    void helperVocabulary_data();
    void helperVocabulary();
};

// Per these rows, a switch matches only as a whole argument with its leading slash, in any letter
// case, so "/trayicon", "/tray " and "tray" do not match. preparation() stops reading at
// /uninstallable: a debug switch after it is ignored, while one before it is still set.
void TestUpdaterStart::switches_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("debugAllUpdates");
    QTest::addColumn<bool>("uninstallable");
    QTest::newRow("none") << QStringList{} << false << false << false;
    QTest::newRow("tray") << QStringList{u"/tray"_s} << true << false << false;
    QTest::newRow("tray in capitals") << QStringList{u"/TRAY"_s} << true << false << false;
    QTest::newRow("tray twice") << QStringList{u"/tray"_s, u"/Tray"_s} << true << false << false;
    QTest::newRow("tray after another") << QStringList{u"other"_s, u"/tray"_s} << true << false << false;
    QTest::newRow("begins with tray") << QStringList{u"/trayicon"_s} << false << false << false;
    QTest::newRow("tray with a blank") << QStringList{u"/tray "_s} << false << false << false;
    QTest::newRow("tray without slash") << QStringList{u"tray"_s} << false << false << false;
    QTest::newRow("debug") << QStringList{u"/Debug-AllUpdates"_s} << false << true << false;
    QTest::newRow("debug without slash") << QStringList{u"debug-allupdates"_s} << false << false << false;
    QTest::newRow("uninstallable") << QStringList{u"/UNINSTALLABLE"_s} << false << false << true;
    QTest::newRow("begins with uninstallable") << QStringList{u"/uninstallable2"_s} << false << false << false;
    QTest::newRow("uninstallable first stops the walk")
        << QStringList{u"/uninstallable"_s, u"/debug-allupdates"_s} << false << false << true;
    QTest::newRow("debug first") << QStringList{u"/debug-allupdates"_s, u"/uninstallable"_s} << false << true << true;
}

// has() answers only for the tray switch; preparation() reads the debug and uninstallable switches
// together.
void TestUpdaterStart::switches() {
    QFETCH(QStringList, parameters);
    QFETCH(bool, tray);
    QFETCH(bool, debugAllUpdates);
    QFETCH(bool, uninstallable);
    QCOMPARE(CommandLineSwitches::has(parameters, CommandLineSwitches::tray), tray);
    const CommandLineSwitches::Preparation preparation = CommandLineSwitches::preparation(parameters);
    QCOMPARE(preparation.debugAllUpdates, debugAllUpdates);
    QCOMPARE(preparation.uninstallable, uninstallable);
}

// The expected exit code is 1 when nothing but the updater's own entry is registered, and a
// left-over formerKey does not change that. It is 0 when another application's key exists.
void TestUpdaterStart::uninstallableEndsAfterTheSelfRegistration_data() {
    QTest::addColumn<QStringList>("otherKeys");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("nothing registered") << QStringList{} << 1;
    QTest::newRow("a stale former entry does not count") << QStringList{SelfRegistration::formerKey} << 1;
    QTest::newRow("one more application") << QStringList{u"{A0000000-0000-0000-0000-00000000000A}"_s} << 0;
}

// Prepare succeeds but returns false, because the wizard stops right after self-registration. The
// own key then exists, while the later steps leave no trace.
void TestUpdaterStart::uninstallableEndsAfterTheSelfRegistration() {
    QFETCH(QStringList, otherKeys);
    QFETCH(int, exitCode);
    Wizard wizard;
    for (const QString& key : otherKeys)
        wizard.addApplication(key);
    // A good copy is written so that a wizard which failed to stop early would show up as ready,
    // with a changed title.
    wizard.write(u"kvupdate.xml"_s, goodConfig);
    wizard.main->setParameters(QStringList{u"/uninstallable"_s, u"/debug-allupdates"_s});

    // The argument says whether the start came from the tray; this wizard test passes false.
    const Result<bool> prepared = wizard.main->Prepare(false);
    QVERIFY(prepared.ok());
    QVERIFY(!*prepared);
    QCOMPARE(wizard.main->uninstallableExitCode(), std::optional<int>(exitCode));
    QVERIFY(wizard.key({SelfRegistration::ownKey}));
    // Ended before the second switch, the language and the configuration.
    QVERIFY(!wizard.main->debugAllUpdates());
    QVERIFY(wizard.fake.dialogs().requests().isEmpty());
    QCOMPARE(wizard.main->windowTitle(), u"kvupdate"_s);
    QVERIFY(!wizard.main->menuSprache()->isVisible());
}

void TestUpdaterStart::preparationRegistersTheUpdater() {
    Wizard wizard;
    // The former key is given a subkey holding a value, so the check that formerKey is gone shows
    // that its whole subtree is removed.
    wizard.machine()
        .createKey(updaterKey + QStringList{SelfRegistration::formerKey, u"{B0000000-0000-0000-0000-00000000000B}"_s})
        .setValue(u"title"_s, RegistryValue::fromString(u"old"_s));
    wizard.write(u"kvupdate.xml"_s, goodConfig);
    wizard.main->setParameters(QStringList{u"/debug-allupdates"_s});

    const Result<bool> prepared = wizard.main->Prepare(false);
    QVERIFY(prepared.ok());
    QVERIFY(*prepared);
    QVERIFY(wizard.main->debugAllUpdates());
    QVERIFY(!wizard.key({SelfRegistration::formerKey}));
    const platform::RegistryKey* own = wizard.key({SelfRegistration::ownKey});
    QVERIFY(own);
    // The own key holds exactly these four values. The version value is compared verbatim, and the
    // module group subkey is created without values.
    QCOMPARE(own->valueNames(), (QStringList{u"apppath"_s, u"description"_s, u"title"_s, u"version"_s}));
    QCOMPARE(own->value(u"apppath")->string(), wizard.dir.path() + u'/');
    QCOMPARE(own->value(u"description")->string(), u"Update für kvProdukte"_s);
    QCOMPARE(own->value(u"title")->string(), u"kvliveupdate"_s);
    QCOMPARE(own->value(u"version")->string(), u"{E4A82C19-7B6D-4F30-8E15-62C0D9A3B47E}"_s);
    QCOMPARE(own->subkeyNames(), QStringList{SelfRegistration::moduleGroupKey});
    QVERIFY(own->subkeys().front().values().empty());

    // The second preparation (a wizard opened again) changes nothing more; a stale switch
    // is read anew.
    wizard.main->setParameters(QStringList{});
    QVERIFY(wizard.main->Prepare(false).ok());
    QVERIFY(!wizard.main->debugAllUpdates());
    QCOMPARE(wizard.key({})->subkeyNames(), QStringList{SelfRegistration::ownKey});
}

void TestUpdaterStart::selfRegistrationErrorReachesTheCaller() {
    Wizard wizard;
    // With the local-machine hive read-only, Prepare returns the AccessDenied error instead of a
    // bool and shows no dialog, which leaves reporting to the caller.
    wizard.fake.registry().setWritable(Hive::LocalMachine, false);
    const Result<bool> prepared = wizard.main->Prepare(false);
    QVERIFY(!prepared.ok());
    QCOMPARE(prepared.error().code, Error::Code::AccessDenied);
    QVERIFY(wizard.fake.dialogs().requests().isEmpty());
}

void TestUpdaterStart::deleteBatchFilesSparesPendingAndOtherFolders() {
    Wizard wizard;
    QTemporaryDir elsewhere;
    // Per the checks below, .bat files in any letter case and updatebatch_ scripts are deleted.
    // Other extensions, notbatch.sh and the configuration copy are kept.
    for (const char* name : {"a.bat", "B.BAT", "updatebatch_20261201101010.sh", "updatebatch_20261217120000.sh",
                             "updatebatch_x.bat", "other.txt", "notbatch.sh", "kvupdate.xml"})
        wizard.write(QString::fromLatin1(name), "x");
    QFile foreign(QDir(elsewhere.path()).filePath(u"c.bat"_s));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    // The RunOnce entry names this script in quotes. The test expects DeleteBatchFiles to
    // recognise the quoted path as pending and keep the file.
    const QString pending = QDir(wizard.dir.path()).filePath(u"updatebatch_20261217120000.sh"_s);
    QVERIFY(wizard.fake.autostart().set(Hive::LocalMachine, platform::AutostartEntries::Kind::RunOnce,
                                        u"kvupdate_20261217120000"_s, u"\""_s + pending + u"\""_s));
    // The current folder is another folder too.
    const QString saved = QDir::currentPath();
    // The current folder holds a .bat too, so the untouched c.bat shows that deletion works in the
    // program folder, not the current one. The current folder is process-wide state and is
    // restored right after the call.
    QDir::setCurrent(elsewhere.path());
    wizard.main->DeleteBatchFiles();
    QDir::setCurrent(saved);

    for (const char* gone : {"a.bat", "B.BAT", "updatebatch_20261201101010.sh", "updatebatch_x.bat"})
        QVERIFY2(!wizard.exists(QString::fromLatin1(gone)), gone);
    for (const char* kept : {"updatebatch_20261217120000.sh", "other.txt", "notbatch.sh", "kvupdate.xml"})
        QVERIFY2(wizard.exists(QString::fromLatin1(kept)), kept);
    QVERIFY(foreign.exists());
}

// Good copy: ready and no dialogs. Blank defWSDL: an error box with the German text, but none when
// started from the tray. No copy while offline: one prompt and not ready. Offline from the tray:
// no prompt at all.
void TestUpdaterStart::configurationOutcomeOnTheForm_data() {
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("fromTray");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("errorDialog");
    QTest::addColumn<int>("prompts");
    QTest::newRow("good copy") << goodConfig << true << false << true << QString() << 0;
    QTest::newRow("blank defWSDL")
        << blankConfig << true << false << false
        << u"Fehler in der Konfiguration, versuchen Sie zu einem späteren Zeitpunkt nochmals!"_s << 0;
    QTest::newRow("blank defWSDL from the tray") << blankConfig << true << true << false << QString() << 0;
    QTest::newRow("offline, cancelled") << QByteArray() << false << false << false << QString() << 1;
    QTest::newRow("offline from the tray") << QByteArray() << false << true << false << QString() << 0;
}

void TestUpdaterStart::configurationOutcomeOnTheForm() {
    QFETCH(QByteArray, copy);
    QFETCH(bool, online);
    QFETCH(bool, fromTray);
    QFETCH(bool, ready);
    QFETCH(QString, errorDialog);
    QFETCH(int, prompts);
    Wizard wizard;
    // A null QByteArray means that no copy file is written at all, which differs from writing an
    // empty file.
    if (!copy.isNull())
        wizard.write(u"kvupdate.xml"_s, copy);
    wizard.fake.internetState().setOnline(online);
    wizard.main->setParameters(QStringList{});

    const Result<bool> prepared = wizard.main->Prepare(fromTray);
    QVERIFY(prepared.ok());
    QCOMPARE(*prepared, ready);
    // German is the language when none is stored; Slovenian stays hidden.
    QVERIFY(wizard.main->languageItem(T_main::Deutsch)->isChecked());
    QVERIFY(!wizard.main->languageItem(T_main::Slovenska)->isVisible());
    QVERIFY(wizard.main->menuSprache()->isVisible());
    QCOMPARE(wizard.main->menuSprache()->text(), u"Sprache"_s);

    const QList<platform::DialogRequest>& requests = wizard.fake.dialogs().requests();
    int shownPrompts = 0;
    QString shownError;
    // Error boxes must offer only Ok and carry the title Fehler. Every other kind counts as a
    // prompt titled Informationen. If several error boxes appear, only the text of the last one is
    // kept.
    for (const platform::DialogRequest& request : requests) {
        if (request.kind == DialogKind::Error) {
            shownError = request.text;
            QCOMPARE(request.buttons, QList<DialogButton>{DialogButton::Ok});
            QCOMPARE(request.title, u"Fehler"_s);
        } else {
            ++shownPrompts;
            QCOMPARE(request.title, u"Informationen"_s);
        }
    }
    QCOMPARE(shownError, errorDialog);
    QCOMPARE(shownPrompts, prompts);
    // Once ready, the title and the Info menu use the branded name and the logo is loaded at 100
    // by 260. Picking English rebuilds the Info text and moves the check mark, so only one
    // language item stays checked.
    if (ready) {
        QCOMPARE(wizard.main->windowTitle(), u"kvliveupdate"_s);
        QCOMPARE(wizard.main->menuInfo()->text(), u"Info über kvliveupdate ..."_s);
        QVERIFY(!wizard.main->imageBrandLogo()->pixmap().isNull());
        QCOMPARE(wizard.main->imageBrandLogo()->pixmap().size(), QSize(100, 260));
        // A change of language rebuilds the composed text.
        wizard.main->menuLanguageClick(wizard.main->languageItem(T_main::English));
        QCOMPARE(wizard.main->menuInfo()->text(), u"Information on kvliveupdate ..."_s);
        QVERIFY(wizard.main->languageItem(T_main::English)->isChecked());
        QVERIFY(!wizard.main->languageItem(T_main::Deutsch)->isChecked());
    } else {
        // When not ready, the title keeps the plain program name and no logo is loaded.
        QCOMPARE(wizard.main->windowTitle(), u"kvupdate"_s);
        QVERIFY(wizard.main->imageBrandLogo()->pixmap().isNull());
    }
}

void TestUpdaterStart::secondStartHandsOverAndTouchesNothing() {
    fake::FakePlatform fake;
    fake.folders().setProgramPath(u"/nonexistent/kvupdate"_s);
    // Another instance runs, so start() returns 0 after handing over the parameters unchanged,
    // including one that contains a space. Before that it claims T_start::InstanceName. It writes
    // no registry key, asks for no elevation and creates no T_dm.
    fake.singleInstance().setRunningElsewhere(true);
    const QStringList parameters{u"/alertwindow"_s, u"Mit Leerzeichen"_s};
    UpdaterProgram program(fake.platform(), parameters);
    QCOMPARE(program.start(), std::optional<int>(0));
    QCOMPARE(fake.singleInstance().handedOver(), QList<QStringList>{parameters});
    QCOMPARE(fake.singleInstance().claimedName(), T_start::InstanceName);
    QVERIFY(fake.registry().hive(Hive::LocalMachine).root().subkeys().empty());
    QVERIFY(fake.elevation().requests().isEmpty());
    QVERIFY(!program.dm());

    // The running instance announces what it receives.
    fake.singleInstance().setRunningElsewhere(false);
    // After the fake is switched to a single instance, receive() makes the running T_start emit
    // oneInstanceCmdLineReceived with the same list.
    T_start running(fake.platform(), {});
    QVERIFY(!running.anotherInstanceRuns());
    QList<QStringList> received;
    connect(&running, &T_start::oneInstanceCmdLineReceived, this,
            [&received](const QStringList& commandLine) { received.append(commandLine); });
    fake.singleInstance().receive(parameters);
    QCOMPARE(received, QList<QStringList>{parameters});
}

// The tray form, its weekly test and the wizard work on one set of service addresses, which
// starts as DefaultWSDLAddress: what one of them fetches anew, the other uses.
void TestUpdaterStart::oneSetOfServiceAddresses() {
    QTemporaryDir dir;
    fake::FakePlatform fake;
    fake.folders().setProgramPath(dir.filePath(u"kvupdate"_s));
    const QString config = u"http://cfg.test/kvupdate.xml"_s;
    // The configuration's address is stored as httpcfgfile, the place the tray's refetch reads
    // from.
    fake.registry()
        .hive(Hive::LocalMachine)
        .createKey(updaterKey)
        .setValue(u"httpcfgfile"_s, RegistryValue::fromString(config));
    // The server is away while the tray starts: no configuration.
    UpdaterProgram program(fake.platform(), {u"/tray"_s});
    // nullopt means the program keeps running, unlike the 0 returned by a start that hands over to
    // another instance.
    QCOMPARE(program.start(), std::nullopt);
    QList<ServiceAddresses> asked;
    // Records every address set the tray asks a service for. Each service fails, which drives the
    // tray into its refetch.
    program.tray()->setServiceFactory([&asked](const ServiceAddresses& addresses) {
        asked.append(addresses);
        return std::make_shared<UnreachableService>();
    });
    // The answer is registered only after start(), so the configuration fetch at start-up found no
    // server.
    fake.http().answer(config,
                       fake::FakeHttpClientFactory::Answer::ok("<c><defWSDL>http://tray.test/wsdl</defWSDL>"
                                                               "<defHTTP>http://tray.test/files/</defHTTP></c>"));

    // Without a configuration the weekly test asks the built-in address.
    program.tray()->timerNextUpdateTimer();
    QVERIFY(!asked.isEmpty());
    // With no configuration loaded yet, the first check uses the built-in address.
    QCOMPARE(asked.first().defWSDL, UpdaterSettings::builtInWSDLAddress);
    // The service did not answer, so the tray fetched the configuration anew: the wizard has it.
    QCOMPARE(program.tray()->lastOutcome(), WeeklyCheck::Outcome::NoAnswer);
    // The tray's refetch changed the addresses that program.dm() returns, so the tray and the
    // wizard share one set.
    QCOMPARE(program.dm()->addresses().defWSDL, u"http://tray.test/wsdl"_s);
    QCOMPARE(program.dm()->addresses().defHTTP, u"http://tray.test/files/"_s);

    // What the wizard's connection fetches anew goes into the same set: the tray's next test uses it.
    program.dm()->addresses().defWSDL = u"http://wizard.test/wsdl"_s;
    program.tray()->timerNextUpdateTimer();
    QCOMPARE(asked.last().defWSDL, u"http://wizard.test/wsdl"_s);
}

void TestUpdaterStart::administratorRights_data() {
    QTest::addColumn<bool>("machineWritable");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<int>("availability");
    // A negative answer becomes an AccessDenied error from the elevation; any other value is
    // returned as the elevated run's exit code.
    QTest::addColumn<int>("answer");   // the elevated run's exit code; -1: polkit refused
    QTest::addColumn<int>("exitCode"); // -2: goes on as the wizard
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("message");
    const int available = int(Availability::Available);
    // A writable machine or root needs no elevation, and the wizard goes on. A user on a read-only
    // machine gets one pkexec request, and its exit code, 0 or 1, is passed through. A refused
    // request, a missing pkexec and a missing authority all give 77 with an error box naming the
    // cause.
    QTest::newRow("may write") << true << false << available << 0 << -2 << false << QString();
    QTest::newRow("root on a read-only machine") << false << true << available << 0 << -2 << false << QString();
    QTest::newRow("user, granted") << false << false << available << 0 << 0 << true << QString();
    QTest::newRow("user, granted, uninstallable") << false << false << available << 1 << 1 << true << QString();
    QTest::newRow("user, refused") << false << false << available << -1 << 77 << true << u"abgelehnt"_s;
    QTest::newRow("no pkexec") << false << false << int(Availability::NoPkexec) << 0 << 77 << false << u"pkexec"_s;
    QTest::newRow("no authority") << false << false << int(Availability::NoAuthority) << 0 << 77 << false
                                  << u"polkit"_s;
}

void TestUpdaterStart::administratorRights() {
    QFETCH(bool, machineWritable);
    QFETCH(bool, administrator);
    QFETCH(int, availability);
    QFETCH(int, answer);
    QFETCH(int, exitCode);
    QFETCH(bool, asked);
    QFETCH(QString, message);
    fake::FakePlatform fake;
    // German is made the active language so that the error box's text can be compared with its
    // German opening sentence.
    LanguageDispatcher languages(T_dm::languages());
    languages.setActiveLanguage(T_dm::German);
    fake.registry().setWritable(Hive::LocalMachine, machineWritable);
    fake.elevation().setAdministrator(administrator);
    fake.elevation().setAvailability(Availability(availability));
    fake.elevation().setAnswer(answer < 0 ? Result<int>(Error::accessDenied(u"Request dismissed"_s)) : answer);
    const QStringList parameters{u"/uninstallable"_s};

    const std::optional<int> result = AdministratorRights::forWizard(fake.platform(), u"/opt/x/kvupdate"_s, parameters);
    // value_or(-2) turns "goes on as the wizard" into the row's -2.
    QCOMPARE(result.value_or(-2), exitCode);
    QCOMPARE(fake.elevation().requests().isEmpty(), !asked);
    if (asked)
        QCOMPARE(fake.elevation().requests().first(), (fake::FakeElevation::Request{u"/opt/x/kvupdate"_s, parameters}));
    const QList<platform::DialogRequest>& boxes = fake.dialogs().requests();
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(boxes.first().kind, DialogKind::Error);
        QVERIFY2(boxes.first().text.contains(message), qPrintable(boxes.first().text));
        QVERIFY(boxes.first().text.startsWith(u"Die Aktualisierung der installierten Programme erfordert"_s));
    }
    // Nothing of the machine was written on the way.
    QVERIFY(fake.registry().hive(Hive::LocalMachine).root().subkeys().empty());
}

void TestUpdaterStart::elevatedWriterAsksTheHelper() {
    fake::FakePlatform fake;
    // The helper's path is the given folder plus the helper's file name. Each write becomes one
    // elevation request whose only argument is a verb.
    ElevatedMachineStateWriter writer(fake.platform(), u"/opt/tervane/kvupdate/"_s);
    const QString helper = u"/opt/tervane/kvupdate/kvupdate-machine-state"_s;

    QVERIFY(writer.recordLastUpdate().ok());
    QVERIFY(writer.refreshConfigCopy(MachineStateWriter::ConfigAddress::ConfiguredOrDefault).ok());
    QVERIFY(writer.refreshConfigCopy(MachineStateWriter::ConfigAddress::Configured).ok());
    // ConfiguredOrDefault maps to refresh-config-or-default and Configured maps to refresh-config,
    // in call order.
    const QList<fake::FakeElevation::Request> expected{{helper, {u"record-lastupdate"_s}},
                                                       {helper, {u"refresh-config-or-default"_s}},
                                                       {helper, {u"refresh-config"_s}}};
    QCOMPARE(fake.elevation().requests(), expected);

    // The id the helper stored is read back from the machine hive, which everyone may read.
    fake.registry()
        .hive(Hive::LocalMachine)
        .createKey(updaterKey)
        .setValue(u"clientid"_s, RegistryValue::fromString(u"{0A1B2C3D-0000-4000-8000-123456789ABC}"_s));
    // With the clientid value already in the machine hive, ensureClientId returns that stored
    // value.
    const Result<QString> id = writer.ensureClientId();
    QVERIFY(id.ok());
    QCOMPARE(*id, u"{0A1B2C3D-0000-4000-8000-123456789ABC}"_s);

    // An elevation error passes through with its AccessDenied code. An answer equal to the
    // helper's WriteFailed exit code also gives a failed result.
    fake.elevation().setAnswer(Error::accessDenied(u"Not authorized"_s));
    QCOMPARE(writer.recordLastUpdate().error().code, Error::Code::AccessDenied);
    fake.elevation().setAnswer(MachineStateVerb::WriteFailed);
    QVERIFY(!writer.recordLastUpdate().ok());
}

void TestUpdaterStart::helperVocabulary_data() {
    QTest::addColumn<bool>("root");
    QTest::addColumn<int>("requestingUser"); // -1: not started by pkexec
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("writerFails");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("done");
    // Per these rows, each of the four verbs maps onto one writer call. A writer failure gives
    // exit code 1. An unknown verb, an extra argument or no verb gives 2 and calls nothing. Not
    // being root, or being root without a pkexec requesting user, gives 3.
    QTest::newRow("lastupdate") << true << 1000 << QStringList{u"record-lastupdate"_s} << false << 0
                                << QStringList{u"lastupdate"_s};
    QTest::newRow("clientid") << true << 1000 << QStringList{u"create-clientid"_s} << false << 0
                              << QStringList{u"clientid"_s};
    QTest::newRow("config") << true << 1000 << QStringList{u"refresh-config"_s} << false << 0
                            << QStringList{u"config"_s};
    QTest::newRow("config or default") << true << 1000 << QStringList{u"refresh-config-or-default"_s} << false << 0
                                       << QStringList{u"config-or-default"_s};
    QTest::newRow("write fails") << true << 1000 << QStringList{u"record-lastupdate"_s} << true << 1
                                 << QStringList{u"lastupdate"_s};
    QTest::newRow("unknown verb") << true << 1000 << QStringList{u"write"_s} << false << 2 << QStringList{};
    QTest::newRow("a value besides") << true << 1000 << QStringList{u"create-clientid"_s, u"{x}"_s} << false << 2
                                     << QStringList{};
    QTest::newRow("no verb") << true << 1000 << QStringList{} << false << 2 << QStringList{};
    QTest::newRow("not root") << false << -1 << QStringList{u"record-lastupdate"_s} << false << 3 << QStringList{};
    QTest::newRow("root, not through pkexec")
        << true << -1 << QStringList{u"record-lastupdate"_s} << false << 3 << QStringList{};
}

void TestUpdaterStart::helperVocabulary() {
    QFETCH(bool, root);
    QFETCH(int, requestingUser);
    QFETCH(QStringList, arguments);
    QFETCH(bool, writerFails);
    QFETCH(int, exitCode);
    QFETCH(QStringList, done);
    // Only a bare FakeElevation is needed here, with no platform; the requesting user is set only
    // for rows other than -1.
    fake::FakeElevation elevation;
    elevation.setAdministrator(root);
    if (requestingUser >= 0)
        elevation.setRequestingUser(uint(requestingUser));
    RecordingWriter writer;
    writer.failing = writerFails;
    QString errors;
    QCOMPARE(MachineStateVerb::run(arguments, elevation, writer, errors), exitCode);
    QCOMPARE(writer.done, done);
    // The errors text must be empty exactly when the exit code is 0, so every failing exit code
    // also comes with a message.
    QCOMPARE(errors.isEmpty(), exitCode == 0);
}

// QTEST_MAIN supplies main(), which creates the application object and runs the private slots in
// order of declaration.
QTEST_MAIN(TestUpdaterStart)
#include "tst_updaterstart.moc"
