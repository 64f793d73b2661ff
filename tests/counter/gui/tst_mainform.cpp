// The hidden main form: the confirmed quit and the end of the session storing the running
// block once, the tray menu, the start of the monitoring, the language, and the error log.

#include "components/i18n/LanguageDispatcher.h"
#include "components/tray/TrayIconView.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/program/MainFormHost.h"
#include "counter_app/gui/program/T_main.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"

#include <QAction>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kv;
using platform::DialogButton;

namespace {

// The data module and the options window as the main form sees them: every call is recorded.
class RecordingHost final : public MainFormHost {
public:
    // Read through IsConnected; the quit rows set it before StartMonitoring, and the offline row
    // expects the same store, next block and save as the connected one.
    bool connected = false;
    // A non-empty name lets StartMonitoring go straight to startMainTimer; the startMonitoring and
    // sessionEndDuringTheStart rows set it empty so that ChangeConnection is called first.
    QString connectionName = QStringLiteral("eth0");
    // Decides what the tray's open item does: true shows the status window (shown becomes 1),
    // false asks the host for ShowStatusPopup instead.
    bool extended = true;
    // When true, StartMonitoring calls showWindow on the status window once; when false, it leaves
    // the window alone.
    bool visibleAtStart = true;
    // Every recording method appends its own name in call order, and the tests compare the whole
    // list, so both order and duplicates count; tests clear it after StartMonitoring to compare
    // only what follows.
    QStringList calls;
    // Lets a test act from inside the connection choice, as sessionEndDuringTheStart does when it
    // ends the session there.
    std::function<void()> duringChoice; // what happens while the choice dialog is open

    bool IsConnected() const override { return connected; }
    void WriteSessionBlock() override { calls << QStringLiteral("WriteSessionBlock"); }
    void NewSessionBlock() override { calls << QStringLiteral("NewSessionBlock"); }
    void SaveSettings() override { calls << QStringLiteral("SaveSettings"); }
    void ShowStatusPopup() override { calls << QStringLiteral("ShowStatusPopup"); }
    QString monitorConnectionName() const override { return connectionName; }
    bool extendedStatuswindow() const override { return extended; }
    bool statuswindowVisible() const override { return visibleAtStart; }
    // Records its name before running the hook, so anything the hook causes, such as
    // WriteSessionBlock and SaveSettings, appears after ChangeConnection in the list.
    void ChangeConnection() override {
        calls << QStringLiteral("ChangeConnection");
        if (duringChoice)
            duringChoice();
    }
    void startMainTimer() override { calls << QStringLiteral("startMainTimer"); }
    void showOptionsPage(kv::OptionsPage page) override {
        // The page is recorded as its integer value; the trayMenu rows expect 1, 2 and 3 for the
        // volume, report and settings items.
        calls << QStringLiteral("showOptionsPage %1").arg(int(page));
    }
};

// Only showWindow changes state: isShowing and hasBeenShown both turn true once shown is above
// zero, and every other method either does nothing or returns a fixed value.
class RecordingStatusWindow final : public StatusWindowView {
public:
    int shown = 0;
    void showReadouts(const StatusReadouts&) override {}
    void SetSummaryText(const QString&) override {}
    void SetDisplaysActive(bool, bool) override {}
    void ShowTemporarily() override {}
    void showWindow() override { ++shown; }
    void hideWindow() override {}
    bool isShowing() const override { return shown > 0; }
    bool hasBeenShown() const override { return shown > 0; }
    QPoint position() const override { return {}; }
    void setPosition(const QPoint&) override {}
    int width() const override { return 410; }
    int workAreaWidth() const override { return 1280; }
    void setTranslucency(bool, int) override {}
};

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so main goes first, before the host and status
    // window it was attached to, and the temporary folder goes last.
    struct Fixture {
        QTemporaryDir folder;
        fake::FakePlatform fakes;
        RecordingHost host;
        RecordingStatusWindow status;
        std::unique_ptr<T_main> main;
        // The program path lies inside the temporary folder; errorLog passes other names so that
        // the log file name can be derived from them.
        explicit Fixture(const QString& program = QStringLiteral("brimlet")) {
            fakes.folders().setProgramPath(folder.filePath(program));
            main = std::make_unique<T_main>(fakes.platform());
            // Attaching happens before any test call, so every menu item and start step already
            // reaches the recording host and status window.
            main->attach(host, status);
        }
        // Looks up an action among main's children by object name and returns null when none
        // matches; the tests dereference the result without checking.
        QAction* item(const char* name) const { return main->findChild<QAction*>(QLatin1StringView(name)); }
    };

private Q_SLOTS:
    void quitStoresTheRunningBlockOnce_data();
    void quitStoresTheRunningBlockOnce();
    void quitQuestionSpeaksTheLanguage_data();
    void quitQuestionSpeaksTheLanguage();
    void sessionEndWithoutQuitStoresTheBlock();
    void trayMenu_data();
    void trayMenu();
    void startMonitoring_data();
    void startMonitoring();
    void sessionEndDuringTheStart_data();
    void sessionEndDuringTheStart();
    void errorLog_data();
    void errorLog();
};

void TestMainForm::quitStoresTheRunningBlockOnce_data() {
    QTest::addColumn<DialogButton>("answer");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("onQuit");
    QTest::addColumn<bool>("terminates");
    QTest::addColumn<QStringList>("onSessionEnd");

    const QString write = QStringLiteral("WriteSessionBlock");
    const QString next = QStringLiteral("NewSessionBlock");
    const QString save = QStringLiteral("SaveSettings");
    // A confirmed quit stores the running block, starts a new one, saves and asks to terminate, in
    // that order; the session end that follows then stores nothing more, so the block is written
    // once.
    QTest::newRow("Yes while connected") << DialogButton::Yes << true << QStringList{write, next, save} << true
                                         << QStringList{};
    // Offline too: the block's counter may hold what it counted before the link went down,
    // and the store writes nothing for a block without traffic.
    QTest::newRow("Yes while offline") << DialogButton::Yes << false << QStringList{write, next, save} << true
                                       << QStringList{};
    // Refusing changes nothing, so the later session end still has the unstored block to write and
    // saves, without starting a new block.
    QTest::newRow("No") << DialogButton::No << true << QStringList{} << false << QStringList{write, save};
    // No answer is queued for this row, so the fake dialog is left without a reply, which stands
    // for the box being closed.
    QTest::newRow("box closed") << DialogButton::None << true << QStringList{} << false << QStringList{write, save};
}

void TestMainForm::quitStoresTheRunningBlockOnce() {
    QFETCH(DialogButton, answer);
    QFETCH(bool, connected);
    QFETCH(QStringList, onQuit);
    QFETCH(bool, terminates);
    QFETCH(QStringList, onSessionEnd);

    Fixture f;
    f.host.connected = connected;
    // Starting first gives a running block to store; clearing the calls afterwards leaves only
    // what the quit and the session end do.
    f.main->StartMonitoring();
    f.host.calls.clear();
    QSignalSpy terminate(f.main.get(), &T_main::terminateRequested);
    if (answer != DialogButton::None)
        f.fakes.dialogs().queueAnswer(answer);

    f.main->menuQuitClick();
    // Exactly one question is asked, whatever the answer.
    QCOMPARE(f.fakes.dialogs().requests().size(), 1);
    QCOMPARE(f.host.calls, onQuit);
    QCOMPARE(terminate.size(), terminates ? 1 : 0);

    f.host.calls.clear();
    f.main->FormCloseQuery();
    QCOMPARE(f.host.calls, onSessionEnd);
}

void TestMainForm::quitQuestionSpeaksTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("German") << 1 << QStringLiteral("Bestätigung")
                            << QStringLiteral("Wollen Sie den Solwen Volumenzähler wirklich beenden?")
                            << QStringLiteral("&Ja") << QStringLiteral("&Nein");
    QTest::newRow("English") << 2 << QStringLiteral("Confirm")
                             << QStringLiteral("Do you really want to exit the Solwen volume counter?")
                             << QStringLiteral("&Yes") << QStringLiteral("&No");
    QTest::newRow("French") << 3 << QStringLiteral("Confirmation")
                            << QStringLiteral("Voulez-vous vraiment quitter le Compteur de volume Solwen ?")
                            << QStringLiteral("&Oui") << QStringLiteral("&Non");
    QTest::newRow("Italian") << 4 << QStringLiteral("Conferma")
                             << QStringLiteral("Vuole davvero chiudere il Quantificatore di volume Solwen?")
                             << QStringLiteral("&Sì") << QStringLiteral("&No");
}

void TestMainForm::quitQuestionSpeaksTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    Fixture f;
    f.main->siLangDispatcher().setActiveLanguage(language);
    // QuitApplication asks the same question as the menu item, so the first recorded request is
    // the one under test.
    f.main->QuitApplication();
    const platform::DialogRequest& question = f.fakes.dialogs().requests().at(0);
    QCOMPARE(question.kind, platform::DialogKind::Confirmation);
    QCOMPARE(question.title, title);
    QCOMPARE(question.text, text);
    QCOMPARE(question.buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
    QCOMPARE(question.captions.value(DialogButton::Yes), yes);
    QCOMPARE(question.captions.value(DialogButton::No), no);
    // The tray menu calls the program by the name its windows and questions use.
    const QString menuName = f.item("menuBrimlet")->text().remove(u'&');
    QVERIFY2(kv::ProductNames(language).contains(menuName, Qt::CaseInsensitive), qPrintable(menuName));
}

void TestMainForm::sessionEndWithoutQuitStoresTheBlock() {
    Fixture f;
    f.host.connected = true;
    f.main->StartMonitoring();
    f.host.calls.clear();
    // It starts no new block, and never refuses: a second notice of the same end (the
    // session manager, then the termination signal) stores the same block again, which the
    // store keeps as one row.
    f.main->FormCloseQuery();
    QCOMPARE(f.host.calls, (QStringList{QStringLiteral("WriteSessionBlock"), QStringLiteral("SaveSettings")}));
    // The flag stays unset after a plain session end, so a second notice of the same end writes
    // the block again.
    QVERIFY(!f.main->sessionSaved());
}

void TestMainForm::trayMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("statusShown");
    // The same open item shows the status window when the extended display is on, and otherwise
    // asks the host for the popup.
    QTest::newRow("status display") << QStringLiteral("menuOpen") << true << QStringList{} << 1;
    QTest::newRow("status popup") << QStringLiteral("menuOpen") << false
                                  << QStringList{QStringLiteral("ShowStatusPopup")} << 0;
    QTest::newRow("volume page") << QStringLiteral("menuBrimlet") << true
                                 << QStringList{QStringLiteral("showOptionsPage 1")} << 0;
    QTest::newRow("report page") << QStringLiteral("menuStatistics") << true
                                 << QStringList{QStringLiteral("showOptionsPage 2")} << 0;
    QTest::newRow("settings page") << QStringLiteral("menuOptions") << true
                                   << QStringList{QStringLiteral("showOptionsPage 3")} << 0;
}

void TestMainForm::trayMenu() {
    QFETCH(QString, item);
    QFETCH(bool, extended);
    QFETCH(QStringList, calls);
    QFETCH(int, statusShown);
    Fixture f;
    f.host.extended = extended;
    // item takes a C string, so the row's name is converted to Latin-1 first.
    f.item(item.toLatin1().constData())->trigger();
    QCOMPARE(f.host.calls, calls);
    QCOMPARE(f.status.shown, statusShown);

    // The six items in their order, the first the default one that a click on the icon runs.
    const QList<QAction*> items = f.main->popupTray().actions();
    QCOMPARE(items.size(), 6);
    // Index 4 is the fifth of the six items, the separator.
    QVERIFY(items.at(4)->isSeparator());
    QCOMPARE(f.main->popupTray().defaultAction(), f.item("menuOpen"));
    f.host.calls.clear();
    f.status.shown = 0;
    // A click on the tray icon runs the default action exactly once: either one status window show
    // or one host call, never both, so the sum is 1.
    Q_EMIT f.main->trayMain().triggered();
    QCOMPARE(f.status.shown + int(f.host.calls.size()), 1);
}

void TestMainForm::startMonitoring_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("visibleAtStart");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("configured, window shown last time")
        << QStringLiteral("eth0") << true << QStringList{QStringLiteral("startMainTimer")};
    QTest::newRow("nothing monitored yet, window hidden last time")
        << QString() << false << QStringList{QStringLiteral("ChangeConnection"), QStringLiteral("startMainTimer")};
}

void TestMainForm::startMonitoring() {
    QFETCH(QString, connection);
    QFETCH(bool, visibleAtStart);
    QFETCH(QStringList, calls);
    Fixture f;
    f.host.connectionName = connection;
    f.host.visibleAtStart = visibleAtStart;
    // Language 2 is the one whose strings are English, as the expected captions show.
    f.main->siLangDispatcher().setActiveLanguage(2);
    f.main->StartMonitoring();
    QCOMPARE(f.host.calls, calls);
    QCOMPARE(f.status.shown, visibleAtStart ? 1 : 0);
    QVERIFY(f.main->trayMain().isActive());
    // The main form itself stays hidden; only the tray icon and, when requested, the status window
    // appear.
    QVERIFY(!f.main->isVisible());
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Solwen volume counter"));
    QCOMPARE(f.item("menuOpen")->text(), QStringLiteral("&Status display"));
    QCOMPARE(f.item("menuQuit")->text(), QStringLiteral("&Close"));

    // Switching to language 1 retranslates the title and menu captions at once, with no restart.
    f.main->siLangDispatcher().setActiveLanguage(1);
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Solwen Volumenzähler"));
    QCOMPARE(f.item("menuStatistics")->text(), QStringLiteral("Be&richte"));
    QCOMPARE(f.item("menuQuit")->text(), QStringLiteral("&Beenden"));
}

// A termination signal that the start's event processing delivers, or that comes while the
// connection choice is open, saves once and the start goes no further: nothing is left
// running that would keep the program from ending.
void TestMainForm::sessionEndDuringTheStart_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QStringList>("calls");
    const QString write = QStringLiteral("WriteSessionBlock");
    const QString save = QStringLiteral("SaveSettings");
    // With the choice open, the session ends inside ChangeConnection: it stores and saves once,
    // and startMainTimer is never called.
    QTest::newRow("choice dialog open") << QString() << QStringList{QStringLiteral("ChangeConnection"), write, save};
    QTest::newRow("pending events") << QStringLiteral("eth0") << QStringList{write, save};
}

void TestMainForm::sessionEndDuringTheStart() {
    QFETCH(QString, connection);
    QFETCH(QStringList, calls);
    Fixture f;
    f.host.connectionName = connection;
    // An empty name makes the start open the choice, and the hook ends the session from inside it;
    // otherwise the end is queued and is delivered only when the start processes pending events.
    if (connection.isEmpty())
        f.host.duringChoice = [&f] {
            f.main->EndSession();
        };
    else
        QMetaObject::invokeMethod(
            f.main.get(), [&f] { f.main->EndSession(); }, Qt::QueuedConnection);
    f.main->StartMonitoring();
    // This second notice adds nothing to the calls, which shows that the end is stored only once.
    f.main->EndSession(); // the program's own check after the start: saved already
    QCOMPARE(f.host.calls, calls);
    // The status window is never shown, even though visibleAtStart is true by default, and the
    // tray icon is inactive afterwards.
    QCOMPARE(f.status.shown, 0);
    QVERIFY(!f.main->trayMain().isActive());
    QVERIFY(f.main->sessionEnded());
}

void TestMainForm::errorLog_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("logExists");
    QTest::addColumn<QString>("logName");
    // The log's name is the program path with its extension replaced by ".log", in the program's
    // own folder; when that folder is missing, no file appears.
    QTest::newRow("log beside the program") << QStringLiteral("brimlet") << true << QStringLiteral("brimlet.log");
    QTest::newRow("program with an extension")
        << QStringLiteral("brimlet.bin") << true << QStringLiteral("brimlet.log");
    QTest::newRow("no log file") << QStringLiteral("brimlet") << false << QStringLiteral("brimlet.log");
    QTest::newRow("program folder gone") << QStringLiteral("gone/brimlet") << false
                                         << QStringLiteral("gone/brimlet.log");
}

void TestMainForm::errorLog() {
    QFETCH(QString, program);
    QFETCH(bool, logExists);
    QFETCH(QString, logName);
    Fixture f(program);
    const QString logPath = f.folder.filePath(logName);
    QCOMPARE(f.main->logFileName(), logPath);
    if (logExists) {
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::WriteOnly));
        // The earlier line ends with CRLF, so any entries LogError adds follow it on lines of
        // their own.
        log.write("earlier line\r\n");
    }
    const QDateTime when(QDate(2026, 3, 9), QTime(7, 5, 3));
    // A fixed clock time makes the time stamp predictable, so the test can check its date and its
    // seconds.
    f.fakes.clock().set(when);

    f.main->LogError(QStringLiteral("[T_dm.DataModuleCreate] disk I/O error"));
    f.main->LogError(QStringLiteral("[T_dm.GetConnectionsList : Get the LAN list] gone"));

    // LogError only appends to a log that already exists; it never creates one, not even when the
    // folder exists.
    QCOMPARE(QFile::exists(logPath), logExists);
    if (!logExists)
        return;
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QLocale locale = QLocale::system();
    // Each entry starts with the date in the system locale's short format followed by a space; the
    // time comes after it and the message after a colon.
    const QString stamp = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ');
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QStringLiteral("\r\n"));
    // Splitting on CRLF yields the earlier line, the two entries, and an empty part after the
    // final terminator: four parts in all.
    QCOMPARE(lines.size(), 4); // two new lines after the earlier one, then the empty rest
    QCOMPARE(lines.at(0), QStringLiteral("earlier line"));
    QVERIFY2(lines.at(1).startsWith(stamp), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(": [T_dm.DataModuleCreate] disk I/O error")), qPrintable(lines.at(1)));
    // The time carries its seconds, as the long time format writes it.
    QVERIFY2(lines.at(1).contains(QStringLiteral("5:03")) || lines.at(1).contains(QStringLiteral("05:03")),
             qPrintable(lines.at(1)));
    QVERIFY(lines.at(2).endsWith(QStringLiteral(": [T_dm.GetConnectionsList : Get the LAN list] gone")));
    QVERIFY(lines.at(3).isEmpty());
}

// QTEST_MAIN supplies the application object that the widgets and actions in these tests need.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
