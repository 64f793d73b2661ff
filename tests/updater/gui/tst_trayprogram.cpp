// The tray program on a faked machine: the weekly test's schedule over the injected clock,
// the query it sends, the command lines of later starts, the quit question and the texts.
#include "components/alert/TSendalertinfo.h"
#include "components/tray/TrayIconView.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInternetState.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryHive.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/base/DayCount.h"
#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/check/TCheckForUpdate.h"
#include "updater_app/core/install/InstallRun.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/tray/T_start.h"
#include "updater_app/gui/tray/TrayWizardHost.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using platform::DialogButton;
using platform::Hive;
using Outcome = WeeklyCheck::Outcome;

namespace {

// Registry path under the machine hive that holds the updater's values. The Tray constructor
// stores the client id here, and each application gets a subkey of it whose apppath value names
// that application's folder.
const QStringList updaterKey = {u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s};
// The client id the service sees. Each query's first entry is an application guid, then '@', then
// this id, as checked in the query test.
const QString clientId = u"{0A1B2C3D-0000-4000-8000-00000000C11E}"_s;
// Registered by the Tray constructor with the updater's own folder as its apppath. Rows that want
// updates put it into FakeService::withUpdates.
const QString appWithUpdates = u"{C0000000-0000-0000-0000-00000000000C}"_s;
// The service's reply for an application that has updates. The query test only checks that the
// check's XML reports updates after receiving it.
const QStringList updateLines = {
    u"<application aid=\"2\"><versions><version><clsid>{V2}</clsid></version></versions>"_s,
    u"<groups><group><gid>1</gid></group></groups></application>"_s};

// The update service as the test sets it: answering or not, and with updates for some
// applications. It records every aAppInfo it was asked with.
class FakeService final : public Ikvupdater {
public:
    // Counts every connection test, so a test can tell how often the check asked for the version
    // and whether it reached the service at all. A silent service answers with a network error.
    Result<QString> GetVersionInfo() override {
        ++versionCalls;
        return answers ? Result<QString>(u"1.0 test"_s) : Result<QString>(Error::network(u"unreachable"_s));
    }
    Result<QString> GetFileNameByID(qint32) override { return Error::failed(u"unused"_s); }
    // Records the query before deciding the answer, so queries sent to a silent service are still
    // counted.
    Result<QStringList> GetUpdateInfo(const QStringList& aAppInfo, bool) override {
        queries.append(aAppInfo);
        if (!answers)
            return Error::network(u"unreachable"_s);
        // Takes the guid before the first '@' of the first entry. For example, "{C…C}@{0A1B…C11E}"
        // gives "{C…C}", which gets updateLines when listed in withUpdates and an empty list
        // otherwise.
        return withUpdates.contains(aAppInfo.value(0).section(u'@', 0, 0)) ? updateLines : QStringList();
    }
    Result<void> SetClientData(const QStringList&) override { return {}; }

    bool answers = true;
    QStringList withUpdates;
    QList<QStringList> queries;
    int versionCalls = 0;
};

// Writes as the real writer does, and counts the fetches of the configuration.
class CountingWriter final : public MachineStateWriter {
public:
    // Holds the inner writer by reference only, so the inner writer must outlive this one. Tray
    // declares inner before writer, which destroys it afterwards.
    explicit CountingWriter(MachineStateWriter& inner)
        : m_inner(inner) {}
    // Passes the lastupdate write through, so recorded dates land in the fake registry where T_dm
    // reads them back.
    Result<void> recordLastUpdate() override { return m_inner.recordLastUpdate(); }
    Result<QString> ensureClientId() override { return m_inner.ensureClientId(); }
    // Every fetch of the configuration fails with a network error, so nothing replaces the copy
    // written by the Tray constructor. The count shows how many times the tray tried: two in the
    // "no answer" row after two tests.
    Result<void> refreshConfigCopy(ConfigAddress) override {
        ++refreshes;
        return Error::network(u"the server is away"_s);
    }
    int refreshes = 0;

private:
    MachineStateWriter& m_inner;
};

// The wizard as the tray sees it. A run keeps it open while `whileOpen` does its part,
// as a user's wizard would while later starts arrive.
class FakeWizards final : public TrayWizardHost {
public:
    bool isWizardOpen() const override { return open; }
    void bringWizardToFront() override { ++fronted; }
    // Sets open only for the length of whileOpen, so a nested answerCommandLine sees an open
    // wizard and should front or close it rather than run another. runs counts only the outer
    // calls made by the tray.
    void runWizard() override {
        ++runs;
        open = true;
        if (whileOpen)
            whileOpen();
        open = false;
    }
    void closeWizard() override { ++closes; }
    // Reads the InstallRun singleton, so an InstallRun::Scope anywhere in the test makes the tray
    // see a running install.
    bool isInstalling() const override { return InstallRun::instance().isRunning(); }

    bool open = false;
    int runs = 0;
    int fronted = 0;
    int closes = 0;
    std::function<void()> whileOpen;
};

// A faked machine with the updater in a folder with a blank in its name, its configuration
// copy, the tray form started as the tray program, and the service behind it.
struct Tray {
    // Each step uses what the previous one built. The program path fixes appDir, the configuration
    // copy is written there, the writers wrap the platform, T_dm takes the counting writer,
    // FormCreate takes T_dm's addresses, and InitTray takes the data module.
    Tray() {
        // The blank in "kv update" is why the alert's link command quotes the program path in
        // weeklySchedule.
        QDir(dir.path()).mkpath(u"kv update"_s);
        fake.folders().setProgramPath(dir.filePath(u"kv update/kvupdate"_s));
        QFile config(appDir() + keys::localConfigName);
        // If the file cannot be opened, nothing is written and the tray starts without a
        // configuration copy.
        if (config.open(QIODevice::WriteOnly))
            config.write("<c><defWSDL>http://svc.test/wsdl</defWSDL><defURL>http://svc.test/soap</defURL></c>");
        config.close();
        // Stores the client id in advance, so the queries carry the known id.
        machine().createKey(updaterKey).setValue(keys::clientid, platform::RegistryValue::fromString(clientId));
        addApplication(appWithUpdates, appDir());
        inner = std::make_unique<DirectMachineStateWriter>(fake.platform(), appDir());
        writer = std::make_unique<CountingWriter>(*inner);
        // Started with "/tray" as its only parameter, like the tray program.
        start = std::make_unique<T_start>(fake.platform(), QStringList{u"/tray"_s});
        dm = std::make_unique<T_dm>(fake.platform(), *writer);
        start->FormCreate(*writer, dm->addresses());
        dm->DataModuleCreate();
        start->InitTray(*dm);
        // The tray keeps a pointer to wizards, which is declared after start; the destructor's
        // order depends on this.
        start->setWizardHost(&wizards);
        // Every service the tray creates is the same recording fake, whatever addresses it passes.
        start->setServiceFactory([this](const ServiceAddresses&) { return service; });
    }
    QString appDir() { return updater::appDir(fake.folders()); }
    // Members are destroyed in reverse order, so wizards and service would go before start.
    // Resetting start and dm first keeps the wizard host and the factory's object alive while the
    // tray ends.
    ~Tray() {
        start.reset();
        dm.reset();
    }
    platform::RegistryHive& machine() { return fake.registry().hive(Hive::LocalMachine); }
    void addApplication(const QString& guid, const QString& folder) {
        machine()
            .createKey(updaterKey + QStringList{guid})
            .setValue(keys::apppath, platform::RegistryValue::fromString(folder));
    }
    // Writes lastupdate as the program stores it: a day count, encoded into binary. A failing
    // QVERIFY here returns only from this helper, though the failure is still recorded.
    void setLastUpdate(const QDateTime& when) {
        platform::Registry registry(fake.platform(), Hive::LocalMachine);
        QVERIFY(registry.openKey(keys::machineKey, false));
        QVERIFY(registry.writeBinary(keys::lastupdate, DayCount::encode(DayCount::fromDateTime(when))));
    }
    // Day count 0 serves as the "never recorded" value.
    bool hasLastUpdate() { return dm->GetLastUpdate() != DayCount::toDateTime(0); }
    QDateTime now() const { return fake.clock().now(); }
    int alerts() const { return int(start->alertInfo().alerts().size()); }

    QTemporaryDir dir;
    fake::FakePlatform fake;
    std::unique_ptr<MachineStateWriter> inner;
    std::unique_ptr<CountingWriter> writer;
    std::unique_ptr<T_dm> dm;
    std::unique_ptr<T_start> start;
    FakeWizards wizards;
    // Shared, so the factory lambda can hand the tray the same object that the test reads and
    // configures.
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
};

} // namespace

class TestTrayProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weeklySchedule_data();
    void weeklySchedule();
    void queryAsksOnlyInstalledApplicationsUntilTheFirstWithUpdates();
    void connectionTestNeedsAnAddress();
    void commandLines_data();
    void commandLines();
    void quitWaitsForTheInstallRun();
    void quitQuestion_data();
    void quitQuestion();
    void startShowsTheAlertAndTestsAfterTheSplash();
    void textsInEveryLanguage_data();
    void textsInEveryLanguage();
};

// agoSecs is measured back from the fake clock's now, and a negative value lies in the future. The
// test runs the weekly check once, then again one hour later. alertsInTwoHours and
// refreshesInTwoHours are totals over both runs.
void TestTrayProgram::weeklySchedule_data() {
    QTest::addColumn<bool>("recorded");  // a lastupdate is stored
    QTest::addColumn<qint64>("agoSecs"); // how long before now it was recorded
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("updates");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("lastUpdateMoved");
    QTest::addColumn<int>("alertsInTwoHours");
    QTest::addColumn<int>("refreshesInTwoHours");
    QTest::addColumn<QString>("hintSuffix");

    // 604800 seconds. The rows probe both sides of this boundary.
    constexpr qint64 week = 7 * 24 * 3600;
    // With no lastupdate the test is due at once. Finding nothing moves lastupdate to now, so the
    // run an hour later is not due and raises no alert.
    QTest::newRow("no lastupdate") << false << 0LL << true << true << false << Outcome::NoUpdates << true << 0 << 0
                                   << QString();
    // Exactly 604800 seconds counts as due.
    QTest::newRow("exactly seven days") << true << week << true << true << false << Outcome::NoUpdates << true << 0 << 0
                                        << QString();
    // Due a second later: the next hourly test finds the update.
    QTest::newRow("one second less") << true << week - 1 << true << true << true << Outcome::NotDue << false << 1 << 0
                                     << QString();
    // Stored an hour ahead, the date is still not past after the clock moves an hour, so neither
    // run tests.
    QTest::newRow("in the future") << true << -3600LL << true << true << true << Outcome::NotDue << false << 0 << 0
                                   << QString();
    // Finding updates leaves lastupdate where it was, so the second run is due again and repeats
    // the alert, for 2 in total.
    QTest::newRow("updates found") << true << 2 * week << true << true << true << Outcome::UpdatesFound << false << 2
                                   << 0 << u" [Update verfügbar]"_s;
    // A silent service leaves lastupdate unmoved, so both runs test, and each one fetches the
    // configuration again: 2 refreshes.
    QTest::newRow("no answer") << true << week << true << false << true << Outcome::NoAnswer << false << 0 << 2
                               << QString();
    // Offline wins over everything else. No test is made and nothing is stored, and the hint
    // carries the offline suffix.
    QTest::newRow("offline") << false << 0LL << false << true << true << Outcome::Offline << false << 0 << 0
                             << u" [offline]"_s;
}

void TestTrayProgram::weeklySchedule() {
    QFETCH(bool, recorded);
    QFETCH(qint64, agoSecs);
    QFETCH(bool, online);
    QFETCH(bool, answers);
    QFETCH(bool, updates);
    QFETCH(Outcome, outcome);
    QFETCH(bool, lastUpdateMoved);
    QFETCH(int, alertsInTwoHours);
    QFETCH(int, refreshesInTwoHours);
    QFETCH(QString, hintSuffix);

    Tray tray;
    tray.fake.internetState().setOnline(online);
    tray.service->answers = answers;
    if (updates)
        tray.service->withUpdates = {appWithUpdates};
    const QDateTime stored = tray.now().addSecs(-agoSecs);
    if (recorded)
        tray.setLastUpdate(stored);
    // Read after the optional write. For rows without a stored date this is whatever T_dm reports
    // when nothing is stored.
    const QDateTime before = tray.dm->GetLastUpdate();

    // The timer's slot is called directly, so the test controls exactly when the check runs.
    tray.start->timerNextUpdateTimer();
    QCOMPARE(tray.start->lastOutcome(), outcome);
    if (lastUpdateMoved)
        QCOMPARE(tray.dm->GetLastUpdate().secsTo(tray.now()), 0);
    else
        QCOMPARE(tray.dm->GetLastUpdate(), before);
    QCOMPARE(tray.start->UpdateAvailable(), outcome == Outcome::UpdatesFound);
    // The hint is refreshed by the internet status slot, not by the update test, so that slot must
    // run before the hint is read.
    tray.start->timerInternetStatusTimer();
    QCOMPARE(tray.start->trayIcon()->hint(), T_start::HintBase + hintSuffix);

    // An hour later the test runs again unless it moved lastupdate: the alert comes back
    // until the user follows it, and a silent service costs another fetch of the configuration.
    tray.fake.clock().advanceSecs(3600);
    // Runs at now plus 3600 seconds on the fake clock.
    tray.start->timerNextUpdateTimer();
    QCOMPARE(tray.alerts(), alertsInTwoHours);
    QCOMPARE(tray.writer->refreshes, refreshesInTwoHours);
    if (alertsInTwoHours > 0) {
        const TSendalertinfo& alert = tray.start->alertInfo();
        QCOMPARE(alert.Servername(), u"SolwenMC"_s);
        QCOMPARE(alert.Header(), u"kvliveupdate"_s);
        QVERIFY(alert.useLink());
        // The program path contains a blank, hence the quotes around it. The parameter follows the
        // closing quote.
        QCOMPARE(alert.Linkbefehl(), u'"' + tray.appDir() + u"kvupdate\" /alertwindow"_s);
        QCOMPARE(alert.MessageText(), (QStringList{QString(), u"Es ist ein Update verfügbar"_s,
                                                   u"Klicken Sie hier um kvliveupdate zu starten."_s}));
        QCOMPARE(alert.Picture().graphicClass(), QByteArray("TIcon"));
        // Offline the hint tells that first; the waiting update shows again once online.
        tray.fake.internetState().setOnline(false);
        // With an update still waiting, going offline switches the hint to the offline suffix.
        tray.start->timerInternetStatusTimer();
        QCOMPARE(tray.start->trayIcon()->hint(), T_start::HintBase + u" [offline]"_s);
    }
}

// Applications are registered as follows: one whose folder does not exist, one without updates,
// appWithUpdates, and one after it. Only the middle two are asked, and the check stops at the
// first one that has updates, even though the missing and the later applications would also report
// updates.
void TestTrayProgram::queryAsksOnlyInstalledApplicationsUntilTheFirstWithUpdates() {
    Tray tray;
    QTemporaryDir other;
    const QString gone = u"{A0000000-0000-0000-0000-00000000000A}"_s;
    const QString without = u"{B0000000-0000-0000-0000-00000000000B}"_s;
    const QString later = u"{D0000000-0000-0000-0000-00000000000D}"_s;
    // Removes the constructor's registration, so appWithUpdates can be added again pointing at the
    // other folder.
    tray.machine().removeKey(updaterKey + QStringList{appWithUpdates});
    // This path is never created, so the application counts as not installed.
    tray.addApplication(gone, other.filePath(u"removed"_s));
    tray.addApplication(without, other.path());
    tray.addApplication(appWithUpdates, other.path());
    tray.addApplication(later, other.path());
    tray.service->withUpdates = {gone, appWithUpdates, later};

    // Starts empty. The check copies the WSDL it used into it.
    ServiceAddresses globals;
    TCheckForUpdate check(tray.fake.platform(), globals, [&](const ServiceAddresses&) { return tray.service; });
    check.setWSDL(u"http://svc.test/wsdl"_s);
    check.setURL(u"http://svc.test/soap"_s);
    check.setClientID(clientId);
    QVERIFY(check.GetUpdatesAvailable());
    QCOMPARE(globals.defWSDL, u"http://svc.test/wsdl"_s);
    QCOMPARE(tray.service->queries.size(), 2);
    QCOMPARE(tray.service->queries.at(0).value(0), without + u'@' + clientId);
    QCOMPARE(tray.service->queries.at(1).value(0), appWithUpdates + u'@' + clientId);
    QCOMPARE(tray.service->versionCalls, 3);
    QVERIFY(check.XML().hasUpdates());
    QCOMPARE(check.ServerVersion(), u"1.0 test"_s);
}

void TestTrayProgram::connectionTestNeedsAnAddress() {
    Tray tray;
    // Addresses are present in globals, but none is set on the check itself. With no address of
    // its own, the check fails without calling the service and leaves globals as they were.
    ServiceAddresses globals{u"kept"_s, u"kept"_s, {}};
    TCheckForUpdate check(tray.fake.platform(), globals, [&](const ServiceAddresses&) { return tray.service; });
    QVERIFY(!check.GetConnected());
    QCOMPARE(tray.service->versionCalls, 0);
    QCOMPARE(globals.defWSDL, u"kept"_s);
    check.setWSDL(u"http://svc.test/wsdl"_s);
    QVERIFY(check.GetConnected());
    // Once the service stops answering, GetConnected, ServerVersion and CheckApp all report
    // failure.
    tray.service->answers = false;
    QVERIFY(!check.GetConnected());
    QVERIFY(check.ServerVersion().isEmpty());
    QVERIFY(!check.CheckApp(appWithUpdates));
}

// Only the first parameter counts, matched without regard to case. "/quit" in second place is
// ignored and the wizard runs. "/alertwindow" also stores lastupdate. Offline, the connection box
// is cancelled before any wizard runs. A later start while the wizard is open fronts it, or for
// "/quit" closes it and ends the tray.
void TestTrayProgram::commandLines_data() {
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QStringList>("whileOpen"); // a later start's line while the wizard is open
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("fronted");
    QTest::addColumn<int>("closes");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("lastUpdateRecorded");

    const QStringList none;
    QTest::newRow("/quit") << QStringList{u"/quit"_s} << none << true << 0 << 0 << 0 << true << false;
    QTest::newRow("/QUIT in capitals") << QStringList{u"/QUIT"_s} << none << true << 0 << 0 << 0 << true << false;
    QTest::newRow("/quit second") << QStringList{u"x"_s, u"/quit"_s} << none << true << 1 << 0 << 0 << false << false;
    QTest::newRow("none at all") << none << none << true << 1 << 0 << 0 << false << false;
    QTest::newRow("/alertwindow") << QStringList{u"/alertwindow"_s} << none << true << 1 << 0 << 0 << false << true;
    QTest::newRow("/AlertWindow") << QStringList{u"/AlertWindow"_s, u"/quit"_s} << none << true << 1 << 0 << 0 << false
                                  << true;
    QTest::newRow("offline: cancelled") << none << none << false << 0 << 0 << 0 << false << false;
    QTest::newRow("another while open") << none << QStringList{u"/alertwindow"_s} << true << 1 << 1 << 0 << false
                                        << true;
    QTest::newRow("/quit while open") << none << QStringList{u"/Quit"_s} << true << 1 << 0 << 1 << true << false;
}

void TestTrayProgram::commandLines() {
    QFETCH(QStringList, commandLine);
    QFETCH(QStringList, whileOpen);
    QFETCH(bool, online);
    QFETCH(int, runs);
    QFETCH(int, fronted);
    QFETCH(int, closes);
    QFETCH(bool, ended);
    QFETCH(bool, lastUpdateRecorded);

    Tray tray;
    tray.fake.internetState().setOnline(online);
    // The later start is answered from inside runWizard, while the fake reports an open wizard.
    if (!whileOpen.isEmpty())
        tray.wizards.whileOpen = [&] {
            tray.start->answerCommandLine(whileOpen);
        };
    // Attached before the first start, so a trayClosed emitted during that call is counted.
    QSignalSpy closed(tray.start.get(), &T_start::trayClosed);
    tray.start->answerCommandLine(commandLine);

    QCOMPARE(tray.wizards.runs, runs);
    QCOMPARE(tray.wizards.fronted, fronted);
    QCOMPARE(tray.wizards.closes, closes);
    QCOMPARE(closed.size(), ended ? 1 : 0);
    QCOMPARE(tray.hasLastUpdate(), lastUpdateRecorded);
    // Offline the user is asked to connect; Cancel (the escape answer) ends the request.
    QCOMPARE(tray.fake.dialogs().requests().size(), online ? 0 : 1);
    if (!online)
        QCOMPARE(tray.fake.dialogs().requests().at(0).text,
                 u"kvliveupdate: Es besteht keine Verbindung zum Internet.\rStellen Sie die Verbindung her und "
                 "versuchen Sie es erneut."_s);
}

// A /quit in the middle of an install would end the program between two file
// replacements: it waits for the run, then closes the wizard and ends the tray.
void TestTrayProgram::quitWaitsForTheInstallRun() {
    Tray tray;
    QSignalSpy closed(tray.start.get(), &T_start::trayClosed);
    // While the install scope is alive, /quit is only noted as pending. Leaving the scope ends the
    // install run, and only then is the wizard closed.
    tray.wizards.whileOpen = [&] {
        {
            InstallRun::Scope installing;
            tray.start->answerCommandLine({u"/quit"_s});
            QCOMPARE(tray.wizards.closes, 0);
            QVERIFY(tray.start->quitPending());
            QCOMPARE(closed.size(), 0);
        }
        QCOMPARE(tray.wizards.closes, 1);
    };
    // Opening the wizard from the menu runs whileOpen. When it returns, the tray has ended and its
    // weekly timer is stopped.
    tray.start->menuShowClick();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!tray.start->timerNextUpdate().isActive());
}

void TestTrayProgram::quitQuestion_data() {
    QTest::addColumn<DialogButton>("answer");
    QTest::newRow("yes") << DialogButton::Yes;
    QTest::newRow("no") << DialogButton::No;
}

void TestTrayProgram::quitQuestion() {
    QFETCH(DialogButton, answer);
    Tray tray;
    QSignalSpy closed(tray.start.get(), &T_start::trayClosed);
    // Queued before the menu action, since the box is answered from the queue while trigger runs.
    tray.fake.dialogs().queueAnswer(answer);
    tray.start->menuClose()->trigger();
    QCOMPARE(tray.fake.dialogs().requests().size(), 1);
    const platform::DialogRequest& asked = tray.fake.dialogs().requests().at(0);
    QCOMPARE(asked.text, u"Wollen Sie kvliveupdate wirklich beenden?"_s);
    QCOMPARE(asked.buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
    QCOMPARE(asked.captions.value(DialogButton::Yes), u"&Ja"_s);
    // Only Yes ends the tray. No leaves it running.
    QCOMPARE(closed.size(), answer == DialogButton::Yes ? 1 : 0);
}

void TestTrayProgram::startShowsTheAlertAndTestsAfterTheSplash() {
    Tray tray;
    tray.service->withUpdates = {appWithUpdates};
    // Showing the form starts only the splash timer and raises the activation alert, which has no
    // link. The weekly test waits for the splash to end.
    tray.start->FormShow();
    QVERIFY(tray.start->timerSplash().isActive());
    QVERIFY(!tray.start->timerNextUpdate().isActive());
    QCOMPARE(tray.alerts(), 1);
    QCOMPARE(tray.start->alertInfo().MessageText(),
             (QStringList{QString(), u"Ihr kvliveupdate ist jetzt aktiviert."_s}));
    QVERIFY(!tray.start->alertInfo().useLink());

    // The splash slot starts the other timers and runs the first test at once. No lastupdate is
    // stored yet, so the test is due, finds updates, and raises the second alert.
    tray.start->timerSplashTimer();
    QVERIFY(!tray.start->timerSplash().isActive());
    QVERIFY(tray.start->timerInternetStatus().isActive());
    QVERIFY(tray.start->timerNextUpdate().isActive());
    QVERIFY(tray.start->trayIcon()->isActive());
    QCOMPARE(tray.start->lastOutcome(), Outcome::UpdatesFound);
    QCOMPARE(tray.alerts(), 2);
    QCOMPARE(tray.start->trayIcon()->hint(), T_start::HintBase + u" [Update verfügbar]"_s);
    QCOMPARE(tray.start->menuTray()->defaultAction(), tray.start->menuShow());
}

// Language numbers 1 to 5. The Slovenian quit item has no '&' accelerator.
void TestTrayProgram::textsInEveryLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<QString>("question");
    QTest::newRow("Deutsch") << 1 << u"&Öffnen"_s << u"&Beenden"_s << u"Wollen Sie kvliveupdate wirklich beenden?"_s;
    QTest::newRow("English") << 2 << u"&Open"_s << u"&Quit"_s << u"Do you really want to quit kvliveupdate?"_s;
    QTest::newRow("Français") << 3 << u"&Ouvrir"_s << u"&Quitter"_s << u"Voulez-vous vraiment quitter kvliveupdate ?"_s;
    QTest::newRow("Italiano") << 4 << u"&Apri"_s << u"&Esci"_s << u"Vuole davvero chiudere kvliveupdate?"_s;
    QTest::newRow("Slovenščina") << 5 << u"&Odpri"_s << u"Končaj"_s << u"Ali res želite končati kvliveupdate?"_s;
}

void TestTrayProgram::textsInEveryLanguage() {
    QFETCH(int, language);
    QFETCH(QString, open);
    QFETCH(QString, quit);
    QFETCH(QString, question);
    Tray tray;
    // The language is switched after the tray was built, so the menu texts must follow the change.
    QVERIFY(tray.dm->SetLanguage(language));
    QCOMPARE(tray.start->menuShow()->text(), open);
    QCOMPARE(tray.start->menuClose()->text(), quit);
    // The question is read from the first recorded box, so it must be the first box this Tray
    // shows.
    tray.start->menuCloseClick();
    QCOMPARE(tray.fake.dialogs().requests().at(0).text, question);
}

QTEST_MAIN(TestTrayProgram)
#include "tst_trayprogram.moc"
