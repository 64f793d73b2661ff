// The wizard that the tray program opens, on a faked machine. An ordinary user's tray starts
// it as a process of its own through the rights path of a wizard started by hand; a root
// tray keeps it in its own process. Either way one wizard at a time, the tray's timers
// paused while it runs, /quit leaving a running wizard alone, and a refused request told in
// the user's language while the tray goes on.
#include "platform/Dialogs.h"
#include "platform/fake/FakeElevation.h"
#include "platform/fake/FakeInternetState.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSingleInstance.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryHive.h"
#include "updater_app/core/machine/SelfRegistration.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/program/UpdaterProgram.h"
#include "updater_app/gui/tray/ModalWizard.h"
#include "updater_app/gui/tray/T_start.h"
#include "updater_app/gui/tray/TrayWizardHost.h"
#include "updater_app/gui/wizard/T_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using platform::DialogButton;
using platform::DialogKind;
using platform::DialogRequest;
using platform::Hive;
using Availability = platform::Elevation::Availability;

namespace {

const QByteArray goodConfig = "<c><defWSDL>http://svc.test/wsdl</defWSDL></c>";
const QByteArray blankConfig = "<c><defWSDL> </defWSDL></c>";

// Records every box and closes it; while the first one is up, it does what the test wants
// done inside the open wizard.
class WizardDialogs final : public platform::Dialogs {
public:
    DialogButton ask(const DialogRequest& request) override {
        requests.append(request);
        if (std::function<void()> once = std::exchange(whileAsked, nullptr))
            once();
        return platform::escapeAnswer(request.buttons);
    }
    QStringList errors() const {
        QStringList texts;
        for (const DialogRequest& request : requests) {
            if (request.kind == DialogKind::Error)
                texts.append(request.text);
        }
        return texts;
    }

    QList<DialogRequest> requests;
    std::function<void()> whileAsked;
};

// The updater in a folder of its own on a faked, online machine with its configuration
// copy, started with the parameters by root or by an ordinary user.
struct Updater {
    Updater(bool administrator, const QStringList& parameters, const QByteArray& config = goodConfig) {
        fake.folders().setProgramPath(dir.filePath(u"kvupdate"_s));
        QFile copy(dir.filePath(u"kvupdate.xml"_s));
        if (copy.open(QIODevice::WriteOnly))
            copy.write(config);
        copy.close();
        fake.registry().setWritable(Hive::LocalMachine, administrator);
        fake.elevation().setAdministrator(administrator);
        fake.internetState().setOnline(true);
        auto owned = std::make_unique<WizardDialogs>();
        dialogs = owned.get();
        fake.platform().setDialogs(std::move(owned));
        program = std::make_unique<UpdaterProgram>(fake.platform(), parameters);
        started = program->start();
    }
    T_start& tray() const { return *program->tray(); }
    TrayWizardHost& wizards() const { return *program->wizards(); }
    QString programPath() const { return fake.folders().programPath(); }
    bool trayTimersRun() const {
        return tray().timerNextUpdate().isActive() && tray().timerInternetStatus().isActive();
    }
    bool trayTimersStopped() const {
        return !tray().timerNextUpdate().isActive() && !tray().timerInternetStatus().isActive();
    }

    QTemporaryDir dir;
    fake::FakePlatform fake;
    WizardDialogs* dialogs = nullptr;
    std::unique_ptr<UpdaterProgram> program;
    std::optional<int> started;
};

int openWizardForms() {
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        open += qobject_cast<T_main*>(window) != nullptr && window->isVisible();
    return open;
}

} // namespace

class TestTrayWizard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ordinaryUsersWizardIsAProcessOfItsOwn_data();
    void ordinaryUsersWizardIsAProcessOfItsOwn();
    void oneWizardProcessAtATime();
    void quitLeavesTheWizardProcessAlone();
    void rootTrayKeepsTheWizardInItsProcess();
    void wizardFromTheTrayOpensWithoutConfiguration_data();
    void wizardFromTheTrayOpensWithoutConfiguration();
};

void TestTrayWizard::ordinaryUsersWizardIsAProcessOfItsOwn_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("availability");
    QTest::addColumn<int>("answer"); // the wizard's exit code; -1: polkit refused the request
    QTest::addColumn<QString>("told");
    const int available = int(Availability::Available);
    QTest::newRow("granted") << 1 << available << 0 << QString();
    QTest::newRow("refused") << 1 << available << -1
                             << u"Die Aktualisierung der installierten Programme erfordert Administratorrechte.\r"
                                "Die Anforderung wurde abgelehnt oder abgebrochen."_s;
    QTest::newRow("refused, Slovenian") << 5 << available << -1
                                        << u"Posodabljanje nameščenih programov zahteva skrbniške pravice.\r"
                                           "Zahteva je bila zavrnjena ali preklicana."_s;
    QTest::newRow("no pkexec") << 1 << int(Availability::NoPkexec) << 0
                               << u"Die Aktualisierung der installierten Programme erfordert Administratorrechte.\r"
                                  "Sie können nicht angefordert werden, weil pkexec nicht installiert ist. Bitte "
                                  "wenden Sie sich an Ihren Administrator."_s;
    QTest::newRow("no authority, English")
        << 2 << int(Availability::NoAuthority) << 0
        << u"Updating the installed programs requires administrator rights.\rThey cannot be requested because no "
           "polkit service is running on this computer. Start the program as administrator (root)."_s;
}

void TestTrayWizard::ordinaryUsersWizardIsAProcessOfItsOwn() {
    QFETCH(int, language);
    QFETCH(int, availability);
    QFETCH(int, answer);
    QFETCH(QString, told);
    Updater updater(false, {u"/TRAY"_s, u"/debug-allupdates"_s});
    QVERIFY(!updater.started);
    QVERIFY(!dynamic_cast<ModalWizard*>(&updater.wizards()));
    QVERIFY(updater.program->dm()->SetLanguage(language).ok());
    updater.fake.elevation().setAvailability(Availability(availability));
    const bool asks = Availability(availability) == Availability::Available;

    // Inside the tray's wait for the wizard: later starts arrive, then the wizard ends.
    bool openWhileRunning = false;
    bool pausedWhileRunning = false;
    qsizetype startsWhileRunning = 0;
    if (asks)
        QTimer::singleShot(0, &updater.tray(), [&] {
            openWhileRunning = updater.wizards().isWizardOpen();
            pausedWhileRunning = updater.trayTimersStopped();
            updater.fake.singleInstance().receive({u"/alertwindow"_s});
            updater.tray().menuShowClick();
            startsWhileRunning = updater.fake.elevation().started().size();
            updater.fake.elevation().lastRun()->end(answer < 0 ? Result<int>(Error::accessDenied(u"dismissed"_s))
                                                               : Result<int>(answer));
        });
    updater.tray().menuShowClick();

    if (asks) {
        const QList<fake::FakeElevation::Request> expected{
            {updater.programPath(), {u"/fromtray"_s, u"/debug-allupdates"_s}}};
        QCOMPARE(updater.fake.elevation().started(), expected);
        QVERIFY(openWhileRunning);
        QVERIFY(pausedWhileRunning);
        QCOMPARE(startsWhileRunning, 1);
        // The followed alert was recorded through the helper, while the wizard ran.
        QVERIFY(updater.fake.elevation().requests().contains(fake::FakeElevation::Request{
            QDir(updater.dir.path()).filePath(u"kvupdate-machine-state"_s), {u"record-lastupdate"_s}}));
    } else {
        QVERIFY(updater.fake.elevation().started().isEmpty());
    }
    QCOMPARE(updater.dialogs->errors(), told.isEmpty() ? QStringList() : QStringList{told});
    // The tray goes on.
    QVERIFY(!updater.wizards().isWizardOpen());
    QVERIFY(updater.trayTimersRun());
    QCOMPARE(updater.fake.elevation().leftRunning(), 0);
}

// The host itself starts no second wizard while it holds one, also when asked past the
// tray's own check: here in the moment the wizard ends, before the tray's wait has seen it.
void TestTrayWizard::oneWizardProcessAtATime() {
    Updater updater(false, {u"/tray"_s});
    qsizetype starts = 0;
    QTimer::singleShot(0, &updater.tray(), [&] {
        if (fake::FakeElevatedRun* first = updater.fake.elevation().lastRun())
            first->end(0);
        // A second wizard, were one started, ends too.
        QTimer::singleShot(0, &updater.tray(), [&] {
            if (fake::FakeElevatedRun* second = updater.fake.elevation().lastRun())
                second->end(0);
        });
        updater.wizards().runWizard();
        starts = updater.fake.elevation().started().size();
    });
    updater.tray().menuShowClick();

    QCOMPARE(starts, 1);
    QVERIFY(!updater.wizards().isWizardOpen());
    QCOMPARE(updater.fake.elevation().leftRunning(), 0);
}

// The wizard runs as root, out of the tray's reach: a /quit ends the tray at once and
// leaves the wizard, and whatever it is installing, to finish by itself.
void TestTrayWizard::quitLeavesTheWizardProcessAlone() {
    Updater updater(false, {u"/tray"_s});
    QSignalSpy closed(&updater.tray(), &T_start::trayClosed);
    QTimer::singleShot(0, &updater.tray(), [&] { updater.fake.singleInstance().receive({u"/Quit"_s}); });
    // Were the /quit not taken, the test would hang: end the wizard instead.
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, this, [&] {
        if (fake::FakeElevatedRun* run = updater.fake.elevation().lastRun())
            run->end(0);
    });
    stuck.start(10000);
    updater.tray().menuShowClick();

    QCOMPARE(closed.size(), 1);
    QCOMPARE(updater.fake.elevation().started().size(), 1);
    QCOMPARE(updater.fake.elevation().leftRunning(), 1);
    QVERIFY(!updater.wizards().isWizardOpen());
    QVERIFY(updater.trayTimersStopped());
    QVERIFY(updater.dialogs->requests.isEmpty());
}

// Root may write the machine hive: the wizard is the tray's own modal form, prepared as
// opened from the tray, and a request while it is open opens no second one.
void TestTrayWizard::rootTrayKeepsTheWizardInItsProcess() {
    Updater updater(true, {u"/tray"_s});
    QVERIFY(!updater.started);
    QVERIFY(dynamic_cast<ModalWizard*>(&updater.wizards()));
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, this, [&] { updater.wizards().closeWizard(); });
    stuck.start(20000);

    // The first page cannot reach the fake service and asks whether to try again; the answer
    // (closing the box) closes the wizard.
    bool openWhileAsked = false;
    bool pausedWhileAsked = false;
    int formsWhileAsked = 0;
    updater.dialogs->whileAsked = [&] {
        openWhileAsked = updater.wizards().isWizardOpen();
        pausedWhileAsked = updater.trayTimersStopped();
        updater.fake.singleInstance().receive({u"/alertwindow"_s});
        updater.wizards().runWizard();
        formsWhileAsked = openWizardForms();
    };
    updater.tray().menuShowClick();

    QVERIFY(stuck.isActive());
    QVERIFY(openWhileAsked);
    QVERIFY(pausedWhileAsked);
    QCOMPARE(formsWhileAsked, 1);
    QVERIFY(updater.fake.elevation().started().isEmpty());
    QVERIFY(updater.fake.registry()
                .hive(Hive::LocalMachine)
                .findKey({u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s, SelfRegistration::ownKey}));
    QVERIFY(updater.dialogs->errors().isEmpty());
    QVERIFY(!updater.wizards().isWizardOpen());
    QCOMPARE(openWizardForms(), 0);
    QVERIFY(updater.trayTimersRun());
}

void TestTrayWizard::wizardFromTheTrayOpensWithoutConfiguration_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("exitCode"); // -1: the wizard shows
    QTest::addColumn<int>("errors");
    QTest::newRow("started by hand") << QStringList{} << 0 << 1;
    QTest::newRow("opened for the tray") << QStringList{u"/fromtray"_s} << -1 << 0;
    QTest::newRow("opened for the tray, in capitals") << QStringList{u"/FromTray"_s} << -1 << 0;
}

// The tray's wizard process opens even when the configuration did not load, as the tray's
// own wizard does: its first page then tries the connection itself.
void TestTrayWizard::wizardFromTheTrayOpensWithoutConfiguration() {
    QFETCH(QStringList, parameters);
    QFETCH(int, exitCode);
    QFETCH(int, errors);
    Updater updater(true, parameters, blankConfig);
    QCOMPARE(updater.started.value_or(-1), exitCode);
    QCOMPARE(updater.dialogs->errors().size(), errors);
    QCOMPARE(updater.program->main()->isVisible(), exitCode < 0);
    QVERIFY(updater.fake.registry()
                .hive(Hive::LocalMachine)
                .findKey({u"SOFTWARE"_s, u"Tervane"_s, u"kvupdate"_s, SelfRegistration::ownKey}));
}

QTEST_MAIN(TestTrayWizard)
#include "tst_traywizard.moc"
