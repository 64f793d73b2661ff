// The wizard's host and first page against the update server over loopback (libcurl, real
// sockets, the server on a thread of its own): the listing, the connection with its retry and
// its question, Abort while connecting, the client data, the update queries and their error
// path; the connection worker's late outcomes; the summary page and the About box.
#include "FailureRule.h"
#include "Repository.h"
#include "UpdateServer.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInternetState.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeSystemShutdown.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "tests/updater/doubles/InstallDocuments.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/check/TConnectThread.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/gui/about/T_frame_InfoUeber.h"
#include "updater_app/gui/pages/T_frame_listapps.h"
#include "updater_app/gui/pages/T_frame_summary.h"
#include "updater_app/gui/wizard/T_main.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using kv::updateserver::FailureRule;
using kv::updateserver::Repository;
using kv::updateserver::ServerOptions;
using kv::updateserver::UpdateServer;
using platform::DialogButton;
using platform::Hive;

namespace {

const QString ownKey = u"{1F6E93A4-28B1-4C5D-A0E7-3D94C82B7F15}"_s;
const QString brimletKey = u"{9D3B6A10-5E2F-4C7A-8B19-3F6E0A2D5C84}"_s;
const QString goneKey = u"{6B1E0F42-9A7C-4D35-8E21-C4F0B93D7A16}"_s;
const QString ownNewestVersion = u"{7A0C3E55-1B2D-4C8E-9F60-0D4B7E2A1C93}"_s;
// Nothing listens here: a connection to it is refused at once.
const QString refusedWsdl = u"http://127.0.0.1:9/wsdl/Ikvupdater"_s;

// The update server of the sample repository on a thread of its own, so that it answers
// while the test's thread waits in a blocking call.
class ServerThread final {
public:
    explicit ServerThread(const QString& repositoryPath = QStringLiteral(UPDATE_SERVER_SAMPLE)) {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, repositoryPath] {
                auto repository = Repository::load(repositoryPath);
                if (!repository.ok())
                    return;
                m_server = new UpdateServer(std::move(*repository), ServerOptions{});
                if (!m_server->listen().ok()) {
                    delete m_server;
                    m_server = nullptr;
                }
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    UpdateServer* server() const { return m_server; }
    void fail(const QString& rule) {
        const Result<FailureRule> parsed = FailureRule::parse(rule);
        QVERIFY(parsed.ok());
        m_server->failures().add(*parsed);
    }

private:
    QThread m_thread;
    QObject m_anchor;
    UpdateServer* m_server = nullptr;
};

// A faked machine with the updater, brimlet and a removed application registered, the real
// HTTP client, and the wizard over it.
struct Machine {
    explicit Machine(const QString& baseUrl) {
        fake.folders().setProgramPath(dir.filePath(u"kvupdate"_s));
        fake.platform().setHttp(std::make_unique<platform::CurlHttpClientFactory>());
        QDir(dir.path()).mkpath(u"brimlet"_s);
        platform::Registry machine(fake.platform(), Hive::LocalMachine);
        const QString key = u"\\SOFTWARE\\Tervane\\kvupdate\\"_s;
        QVERIFY(machine.openKey(key, true).ok());
        QVERIFY(machine.writeString(u"httpcfgfile"_s, baseUrl + u"/kvupdate.xml"_s).ok());
        // The registry lists brimlet and the removed one before the updater's own entry,
        // which is written in other letter case.
        const auto add = [&](const QString& name, const QString& folder, const QString& title, const QString& version) {
            QVERIFY(machine.openKey(key + name, true).ok());
            QVERIFY(machine.writeString(u"apppath"_s, folder).ok());
            QVERIFY(machine.writeString(u"title"_s, title).ok());
            QVERIFY(machine.writeString(u"description"_s, title + u" program"_s).ok());
            if (!version.isEmpty())
                QVERIFY(machine.writeString(u"version"_s, version).ok());
        };
        add(brimletKey, dir.filePath(u"brimlet"_s), u"Solwen brimlet"_s, QString());
        add(goneKey, dir.filePath(u"removed"_s), u"Removed"_s, QString());
        add(ownKey.toLower(), dir.path(), u"kvliveupdate"_s, ownNewestVersion);

        writer = std::make_unique<DirectMachineStateWriter>(fake.platform(), appDir(fake.folders()));
        dm = std::make_unique<T_dm>(fake.platform(), *writer);
        dm->siLangDispatcher().setActiveLanguage(T_dm::German);
        dm->addresses() = {baseUrl + u"/wsdl/Ikvupdater"_s, QString(), baseUrl + u"/files/"_s};
        main = std::make_unique<T_main>(fake.platform());
        main->attach(*dm, *writer);
    }
    ~Machine() {
        main.reset();
        dm.reset();
        // In the program the platform outlives every worker (it waits for them before it
        // quits); here the machine does the same.
        TConnectThread::waitForWorkers();
        QCoreApplication::processEvents();
    }

    // The first page as the first activation makes it, with the waits of the test.
    T_frame_listapps* firstPage(T_frame_listapps::PollWait wait = waitForEvents) {
        page = new T_frame_listapps(*main, main->panMain());
        page->setPollWait(std::move(wait));
        return page;
    }
    // A poll that returns as soon as something happened, such as the worker's outcome.
    static void waitForEvents() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

    QTemporaryDir dir;
    fake::FakePlatform fake;
    std::unique_ptr<MachineStateWriter> writer;
    std::unique_ptr<T_dm> dm;
    std::unique_ptr<T_main> main;
    QPointer<T_frame_listapps> page;
};

} // namespace

Q_DECLARE_METATYPE(kv::platform::DialogButton)

class TestWizardFirstPage final : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerThread> m_server;
    QString baseUrl() const { return m_server->server()->baseUrl(); }

private Q_SLOTS:
    void init() {
        m_server = std::make_unique<ServerThread>();
        QVERIFY(m_server->server());
    }
    void cleanup() {
        // Workers that a test let go finish here, before the platform they use goes.
        QVERIFY(TConnectThread::waitForWorkers(30000));
        QCoreApplication::processEvents();
        m_server.reset();
    }

    // The whole first page over the server: listing, connection, version, client data,
    // queries, hand-over.
    void connectsListsAndQueries() {
        Machine machine(baseUrl());
        T_frame_listapps* page = machine.firstPage();
        page->ListInstalledApps();

        QCOMPARE(page->lboxApps()->count(), 2);
        QCOMPARE(page->lboxApps()->item(0)->text(), u"kvliveupdate - kvliveupdate program"_s);
        QCOMPARE(page->lboxApps()->item(1)->text(), u"Solwen brimlet - Solwen brimlet program"_s);
        QCOMPARE(page->Apps().at(0).Key, ownKey.toLower());
        QVERIFY(machine.dm->Service());
        QVERIFY(!page->ServerVersion().isEmpty());
        QCOMPARE(page->lblStatus()->text(), u"Serverversion:  "_s + page->ServerVersion());
        QVERIFY(machine.main->bbtnContinue()->isEnabled());
        QVERIFY(machine.fake.dialogs().requests().isEmpty());
        QVERIFY(QApplication::overrideCursor() == nullptr);

        const QList<QStringList> clientData = m_server->server()->clientData();
        QCOMPARE(clientData.size(), 1);
        QCOMPARE(clientData.at(0).size(), 4);
        QCOMPARE(clientData.at(0).at(1), *machine.dm->GetClientID());
        QCOMPARE(clientData.at(0).at(3), u"Solwen"_s);

        machine.main->bbtnContinue()->click();
        const QList<QStringList>& lists = machine.dm->UpdateInfoLists();
        QCOMPARE(lists.size(), 2);
        // The updater has its newest version: nothing for it. brimlet has none: everything.
        QVERIFY(lists.at(0).isEmpty());
        QVERIFY(lists.at(1).join(QString()).contains(u"<updateinfo"_s) ||
                lists.at(1).join(QString()).contains(u"version"_s));
        QVERIFY(!page->progbarApps()->isVisible());
        QVERIFY(machine.main->selectionPage());
    }

    // /debug-allupdates asks for everything, also for what is installed.
    void debugAllUpdatesAsksForAll() {
        Machine machine(baseUrl());
        machine.main->setParameters(QStringList{u"/debug-allupdates"_s});
        QVERIFY(machine.main->Prepare(false).ok());
        QVERIFY(machine.main->debugAllUpdates());
        machine.firstPage()->ListInstalledApps();
        QVERIFY(machine.page->QueryUpdates());
        QVERIFY(!machine.dm->UpdateInfoLists().at(0).isEmpty());
    }

    // A refused first attempt is retried once with the configuration fetched anew; without
    // asking the user when that helps.
    void refusedConnectionRetriedWithFreshConfiguration() {
        Machine machine(baseUrl());
        machine.dm->addresses().defWSDL = refusedWsdl;
        machine.firstPage()->ListInstalledApps();

        QVERIFY(machine.page->ConnectThread()->Retried());
        QVERIFY(machine.page->ConnectThread()->Succeeded());
        QCOMPARE(machine.dm->addresses().defWSDL, baseUrl() + u"/wsdl/Ikvupdater"_s);
        QVERIFY(QFile::exists(appDir(machine.fake.folders()) + u"kvupdate.xml"_s));
        QVERIFY(machine.fake.dialogs().requests().isEmpty());
        QVERIFY(machine.main->bbtnContinue()->isEnabled());
    }

    // Two refusals ask the user: No closes the wizard, Yes tries again with a new worker,
    // and the dots go on from where they were.
    void failureQuestion_data() {
        QTest::addColumn<QList<DialogButton>>("answers");
        QTest::addColumn<bool>("connected");
        QTest::newRow("no") << QList<DialogButton>{DialogButton::No} << false;
        QTest::newRow("yes, then the service answers") << QList<DialogButton>{DialogButton::Yes} << true;
    }
    void failureQuestion() {
        QFETCH(QList<DialogButton>, answers);
        QFETCH(bool, connected);
        Machine machine(baseUrl());
        // Both tries of the first worker fail; the service answers from the third request on.
        m_server->fail(u"/wsdl/Ikvupdater status 503 x2"_s);
        for (const DialogButton answer : answers)
            machine.fake.dialogs().queueAnswer(answer);
        QStringList dotsAtQuestion;
        machine.firstPage()->ListInstalledApps();

        const QList<platform::DialogRequest>& asked = machine.fake.dialogs().requests();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
        QCOMPARE(asked.at(0).text,
                 u"Die Konfigurationsdatei für das kvliveupdate kann nicht\rüber das Internet aktualisiert werden!\r\r"
                 "Überprüfen Sie Ihre Verbindung mit dem Internet,\roder wenden Sie sich an Solwen.\r\r"
                 "Wollen Sie es nochmals versuchen."_s);
        QCOMPARE(asked.at(0).captions.value(DialogButton::Yes), u"&Ja"_s);
        QCOMPARE(machine.main->closeRequested(), !connected);
        QCOMPARE(machine.main->bbtnContinue()->isEnabled(), connected);
        QCOMPARE(bool(machine.dm->Service()), connected);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Offline: Retry asks again, Cancel closes without a worker.
    void offlinePrompt() {
        Machine machine(baseUrl());
        machine.fake.internetState().setOnline(false);
        machine.fake.dialogs().queueAnswer(DialogButton::Retry);
        machine.fake.dialogs().queueAnswer(DialogButton::Cancel);
        machine.firstPage()->ListInstalledApps();
        const QList<platform::DialogRequest>& asked = machine.fake.dialogs().requests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).text, u"Es besteht keine Verbindung zum Internet.\rStellen Sie die Verbindung her und "
                                   "versuchen Sie es erneut."_s);
        QCOMPARE(asked.at(0).buttons, (QList<DialogButton>{DialogButton::Retry, DialogButton::Cancel}));
        QVERIFY(!machine.page->ConnectThread());
        QVERIFY(machine.main->closeRequested());
    }

    // The dot text runs 1 ... 11 ... 0 ... 1 over the polls of a slow connection.
    void dotAnimation() {
        Machine machine(baseUrl());
        m_server->fail(u"/wsdl/Ikvupdater delay 1500 x1"_s);
        QList<int> lengths;
        T_frame_listapps* page = machine.firstPage([&] {
            lengths.append(int(machine.page->dotText().size()));
            if (lengths.size() == 26)
                machine.main->bbtnAbort()->click();
        });
        page->ListInstalledApps();
        const QList<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3};
        QCOMPARE(lengths, expected);
        // The poll after the last one recorded grew the dots to four.
        QCOMPARE(page->lblStatus()->text(), u"Verbindungsaufbau ...."_s);
    }

    // Abort while the worker connects closes at once, without waiting for it; a second wizard
    // made right after connects while the first worker still runs.
    void abortWhileConnectingThenSecondWizard() {
        m_server->fail(u"/wsdl/Ikvupdater delay 3000 x1"_s);
        // The machine (the platform) lives on, as it does in the program; the wizard goes.
        Machine first(baseUrl());
        int polls = 0;
        first.firstPage([&] {
            if (++polls == 3)
                first.main->bbtnAbort()->click();
            else
                QCoreApplication::processEvents();
        });
        first.page->ListInstalledApps();
        QVERIFY(first.main->closeRequested());
        QVERIFY(first.page->ConnectThread()->stopRequested());
        QCOMPARE(polls, 3);
        QVERIFY(!first.main->bbtnContinue()->isEnabled());
        QVERIFY(!first.page->ConnectThread()->Succeeded() && !first.page->ConnectThread()->Failed());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        first.main.reset();
        first.dm.reset();

        Machine second(baseUrl());
        second.firstPage()->ListInstalledApps();
        QVERIFY(second.dm->Service());
        QVERIFY(second.main->bbtnContinue()->isEnabled());
        QVERIFY(TConnectThread::waitForWorkers(30000));
        QCoreApplication::processEvents();
    }

    // Abort works while an answer is slow to come, also on the wizard's own thread: the window
    // stays alive, the call ends, nothing is reported and nothing is handed on. The worker's
    // call ends too, so nothing waits for the server's minute.
    void abortWhileAnAnswerArrives_data() {
        QTest::addColumn<QString>("slow");
        QTest::addColumn<bool>("connected"); // Abort comes while querying, not while connecting
        QTest::newRow("the description, while connecting") << u"/wsdl/Ikvupdater delay 60000"_s << false;
        QTest::newRow("the update information, while querying") << u"GetUpdateInfo delay 60000"_s << true;
    }
    void abortWhileAnAnswerArrives() {
        QFETCH(QString, slow);
        QFETCH(bool, connected);
        Machine machine(baseUrl());
        if (connected) {
            machine.firstPage()->ListInstalledApps();
            QVERIFY(machine.main->bbtnContinue()->isEnabled());
            m_server->fail(slow);
            QTimer::singleShot(300, machine.main.get(), [&] { machine.main->bbtnAbort()->click(); });
            QVERIFY(!machine.page->QueryUpdates());
        } else {
            m_server->fail(slow);
            QTimer::singleShot(300, machine.main.get(), [&] { machine.main->bbtnAbort()->click(); });
            machine.firstPage()->ListInstalledApps();
        }
        QVERIFY(machine.main->closeRequested());
        QVERIFY(QTest::qWaitFor([] { return TConnectThread::workers().activeThreadCount() == 0; }, 10000));
        QVERIFY(machine.fake.dialogs().requests().isEmpty());
        QVERIFY(machine.dm->UpdateInfoLists().isEmpty());
        QVERIFY(!machine.main->selectionPage());
        QVERIFY(!machine.page->progbarApps()->isVisible());
    }

    // An error in a query leaves nothing behind: IDS_9, no lists, Continue disabled. The user
    // reads it in the wizard's language; the server's own words go to the log.
    void queryErrorLeavesNothing() {
        Machine machine(baseUrl());
        machine.firstPage()->ListInstalledApps();
        machine.dm->UpdateInfoLists() = {{u"an earlier run"_s}};
        m_server->fail(u"GetUpdateInfo fault Wartung"_s);
        machine.fake.dialogs().clear();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"kvliveupdate.*Wartung"_s));
        QVERIFY(!machine.page->QueryUpdates());

        QVERIFY(machine.dm->UpdateInfoLists().isEmpty());
        QCOMPARE(machine.page->lblStatus()->text(), u"Verbindungsfehler"_s);
        QVERIFY(!machine.main->bbtnContinue()->isEnabled());
        QVERIFY(!machine.page->progbarApps()->isVisible());
        QVERIFY(!machine.main->selectionPage());
        QCOMPARE(machine.fake.dialogs().requests().size(), 1);
        QCOMPARE(machine.fake.dialogs().requests().at(0).text,
                 u"Der Update-Server antwortet nicht; die Updates für kvliveupdate können jetzt nicht geladen werden. "
                 "Bitte versuchen Sie es später noch einmal."_s);
    }

    // A bad answer (here a negative filesize) is told in the wizard's language, naming the
    // application; the first page shows IDS_9, no lists and no selection page stay, and
    // Continue stays disabled whatever is clicked: only Abort leaves.
    void badAnswerLeavesOnlyAbort() {
        QTemporaryDir copy;
        QVERIFY(copy.isValid());
        QVERIFY(QProcess::execute(u"cp"_s, {u"-r"_s, QStringLiteral(UPDATE_SERVER_SAMPLE "/."), copy.path()}) == 0);
        QFile manifest(copy.filePath(u"brimlet/app.json"_s));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QByteArray json = manifest.readAll();
        manifest.close();
        QVERIFY(json.contains("\"file\": \"brimlet-2.zip\" }"));
        json.replace("\"file\": \"brimlet-2.zip\" }", "\"file\": \"brimlet-2.zip\", \"filesize\": -5 }");
        QVERIFY(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
        manifest.write(json);
        manifest.close();
        ServerThread hostile(copy.path());
        QVERIFY(hostile.server());

        Machine machine(hostile.server()->baseUrl());
        machine.firstPage()->ListInstalledApps();
        machine.fake.dialogs().clear();
        machine.main->bbtnContinue()->click();

        QCOMPARE(machine.fake.dialogs().requests().size(), 1);
        QCOMPARE(machine.fake.dialogs().requests().at(0).text,
                 u"Die Update-Informationen für Solwen brimlet sind fehlerhaft. Bitte versuchen Sie es später noch "
                 "einmal."_s);
        QCOMPARE(machine.page->lblStatus()->text(), u"Verbindungsfehler"_s);
        QVERIFY(machine.dm->UpdateInfoLists().isEmpty());
        QVERIFY(!machine.main->selectionPage());
        QVERIFY(!machine.main->bbtnContinue()->isEnabled());
        for (QListWidgetItem* item : machine.page->lboxApps()->findItems(u"*"_s, Qt::MatchWildcard))
            machine.page->lboxApps()->setCurrentItem(item);
        machine.main->bbtnContinue()->click();
        QVERIFY(!machine.main->bbtnContinue()->isEnabled());
        QCOMPARE(machine.fake.dialogs().requests().size(), 1);
    }

    // A selection page that cannot be built (the sizes of two applications add up beyond 64
    // bits, after the first panel checked its box) goes: none of its panels stays to be
    // clicked, the first page shows again, Continue is disabled.
    void selectionPageThatFailsGoes() {
        Machine machine(baseUrl());
        machine.firstPage()->ListInstalledApps();
        using namespace kv::updater::test;
        const QString huge = module(u"%program%"_s, u"f"_s, action(u"{V1}"_s, u"1"_s, 1, qint64(5) << 60));
        machine.dm->UpdateInfoLists() = {document(u"{A}"_s, u"A"_s, {u"{V1}"_s}, group(u"{G}"_s, u"1"_s, huge), false),
                                         document(u"{B}"_s, u"B"_s, {u"{V1}"_s}, group(u"{G}"_s, u"1"_s, huge), false)};
        const Result<void> shown = machine.main->ShowSelection();
        QVERIFY(!shown.ok());
        QCOMPARE(shown.error().message,
                 u"Die Update-Informationen für B sind fehlerhaft. Bitte versuchen Sie es später noch einmal."_s);
        QVERIFY(!machine.main->selectionPage());
        QVERIFY(machine.main->findChildren<QCheckBox*>().isEmpty());
        QVERIFY(!machine.page->isHidden());
        QVERIFY(!machine.main->bbtnContinue()->isEnabled());
    }

    // Without any registered application: IDS_8 and the wizard closes.
    void noApplications() {
        Machine machine(baseUrl());
        platform::Registry registry(machine.fake.platform(), Hive::LocalMachine);
        QVERIFY(registry.deleteKey(u"\\SOFTWARE\\Tervane\\kvupdate"_s).ok());
        machine.firstPage()->ListInstalledApps();
        QCOMPARE(machine.fake.dialogs().requests().size(), 1);
        QCOMPARE(machine.fake.dialogs().requests().at(0).text, u"Keine Applikationen installiert."_s);
        QVERIFY(machine.main->closeRequested());
        QVERIFY(!machine.page->ConnectThread());
    }

    // The first activation starts the first page once; later activations change nothing.
    void firstActivationOnly() {
        Machine machine(baseUrl());
        machine.main->FormActivate();
        T_frame_listapps* first = machine.main->firstPage();
        QVERIFY(first);
        QVERIFY(TConnectThread::waitForWorkers(30000));
        machine.main->FormActivate();
        QCOMPARE(machine.main->firstPage(), first);
        QCOMPARE(machine.main->panMain()->findChildren<T_frame_listapps*>().size(), 1);
    }
};

// The worker's outcome against a body the test holds: dropped after requestStop or once
// the object is gone, taken otherwise.
class TestConnectWorker final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lateOutcomes_data() {
        QTest::addColumn<int>("what");
        QTest::newRow("taken when nobody let it go") << 0;
        QTest::newRow("dropped after Abort") << 1;
        QTest::newRow("dropped after the object went") << 2;
    }
    void lateOutcomes() {
        QFETCH(int, what);
        auto gate = std::make_shared<QSemaphore>();
        auto* worker = new TConnectThread([gate] {
            gate->acquire();
            ConnectOutcome outcome;
            outcome.Connected = outcome.Succeeded = true;
            return outcome;
        });
        QPointer<TConnectThread> alive(worker);
        int finished = 0;
        connect(worker, &TConnectThread::finished, this, [&] { ++finished; });
        if (what == 1)
            worker->requestStop();
        if (what == 2)
            delete worker;
        gate->release();
        QVERIFY(TConnectThread::waitForWorkers(10000));
        QCoreApplication::processEvents();
        QCOMPARE(finished, what == 0 ? 1 : 0);
        if (alive) {
            QCOMPARE(alive->Succeeded(), what == 0);
            delete alive.data();
        }
    }
};

// The summary page and the About box on the wizard.
class TestSummaryAndAbout final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void summaryPage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("restartNeeded");
        QTest::addColumn<DialogButton>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("restarts");
        QTest::addColumn<int>("questions");
        QTest::newRow("blank text, no restart") << u" \r\n\t"_s << false << DialogButton::None << false << 0 << 0;
        QTest::newRow("restart: no") << u"done\rline"_s << true << DialogButton::No << false << 0 << 1;
        QTest::newRow("restart: yes") << u"done"_s << true << DialogButton::Yes << false << 1 << 1;
        QTest::newRow("restart refused: told") << u"done"_s << true << DialogButton::Yes << true << 1 << 2;
    }
    void summaryPage() {
        QFETCH(QString, text);
        QFETCH(bool, restartNeeded);
        QFETCH(DialogButton, answer);
        QFETCH(bool, refused);
        QFETCH(int, restarts);
        QFETCH(int, questions);
        Machine machine(u"http://127.0.0.1:9"_s);
        machine.main->bbtnContinue()->setEnabled(true);
        machine.fake.shutdown().setRefusing(refused);
        if (answer != DialogButton::None)
            machine.fake.dialogs().queueAnswer(answer);
        T_frame_summary& page = machine.main->ShowSummary(text, restartNeeded);
        QCOMPARE(machine.main->bbtnAbort()->text(), u"Beenden"_s);
        QVERIFY(!machine.main->bbtnContinue()->isEnabled());
        QCOMPARE(page.scrollboxApps()->isHidden(), text.trimmed().isEmpty());
        machine.main->bbtnAbort()->click();
        QCOMPARE(machine.fake.shutdown().requested().size(), restarts);
        QCOMPARE(machine.fake.dialogs().requests().size(), questions);
        if (questions > 0)
            QCOMPARE(machine.fake.dialogs().requests().at(0).buttons,
                     (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
        QVERIFY(machine.main->closeRequested());
    }

    // The About box is made once, shows the version line, opens the web address through the
    // program starter and rebuilds its composed lines after a change of language.
    void aboutBox() {
        Machine machine(u"http://127.0.0.1:9"_s);
        QTimer::singleShot(0, machine.main.get(), [&] { machine.main->aboutBox()->btnOK()->click(); });
        machine.main->menuInfoClick();
        T_frame_InfoUeber* box = machine.main->aboutBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Info über"_s);
        QCOMPARE(box->lblVersion()->text(), u"Version: "_s); // the faked program has no version
        QCOMPARE(box->lblEdition()->text(), u"Edition: Solwen"_s);
        Q_EMIT box->RzURLLabel1()->linkActivated(T_frame_InfoUeber::makerWebSite());
        QCOMPARE(machine.fake.programs().started().size(), 1);
        QCOMPARE(machine.fake.programs().started().at(0).program, u"https://www.tervane.example/"_s);

        QVERIFY(machine.dm->SetLanguage(T_dm::Slovenian).ok());
        QCOMPARE(box->lblVersion()->text(), u"Različica: "_s);
        QCOMPARE(box->lblEdition()->text(), u"Izdaja: Solwen"_s);
        QVERIFY(machine.main->menuInfo()->text().contains(u"kvliveupdate"_s));
        QTimer::singleShot(0, machine.main.get(), [&] { machine.main->aboutBox()->btnOK()->click(); });
        machine.main->menuInfoClick();
        QCOMPARE(machine.main->aboutBox(), box);
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int status = 0;
    {
        TestConnectWorker worker;
        status |= QTest::qExec(&worker, argc, argv);
    }
    {
        TestSummaryAndAbout summary;
        status |= QTest::qExec(&summary, argc, argv);
    }
    {
        TestWizardFirstPage firstPage;
        status |= QTest::qExec(&firstPage, argc, argv);
    }
    return status;
}

#include "tst_wizardfirstpage.moc"
