/*
 * Tests the options page's handlers on a started data module: how typed allowance and remainder
 * texts are cleaned, stored and saved, which sent alerts each handler sets back, and that a quiet
 * scope silences all of them. Every test builds a fresh Scene whose three alerts have already
 * fired and whose save record is cleared, so any flag set back or save seen afterwards comes from
 * the handler under test. The table-driven tests pass handlers as function pointers, which lets
 * one table serve both the normal run and the quiet run.
 */
#include "counter_app/core/text/ProductNames.h"
#include "tests/counter/doubles/DataModuleDoubles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kv::SettingsHandlers;
using kv::platform::Hive;
using kv::test::DataModuleScene;

namespace {
// A started module with an allowance of 500 MB and a remainder threshold of 300 MB, every
// alert already sent, and nothing saved since.
struct Scene : DataModuleScene {
    // The stored values are written before start() so the module loads them; forgetSaved() runs
    // last so that saves caused while sending the alerts are not mistaken for a handler's save.
    Scene() {
        setInt(Hive::LocalMachine, u"Download Month"_s, 1);
        setInt(Hive::LocalMachine, u"Download Month Volume"_s, 500);
        setInt(Hive::LocalMachine, u"Alert Limit Volume"_s, 300);
        start();
        sendEveryAlert();
        forgetSaved();
    }
    SettingsHandlers& handlers() { return dm->settingsHandlers(); }
    kv::MonitorSettings& settings() { return dm->settings(); }
    // The monitoring sends each alert once: online for a minute, 250 MB left of the
    // allowance, then the allowance used up. The settings are as loaded afterwards.
    void sendEveryAlert() {
        // Settings hold volumes in MB while connection totals are bytes: 500 in the settings is
        // 500 * 1048576 bytes.
        constexpr qint64 MB = 1048576;
        const kv::MonitorSettings loaded = settings();
        settings().FAlertOnline = true;
        settings().FAlertOnlinetime = 1;
        settings().FAlertLimit = true;
        // 250 MB in against a 500 MB allowance leaves 250 MB, under the 300 MB threshold, which
        // fires the limit alert; the online alert waits for the clock.
        kv::TConnection& current = connect(250 * MB, 0);
        // 61 seconds passes the one minute of online time, so the first timer tick sends the
        // online alert.
        fake.clock().advanceSecs(61);
        dm->timerMainTimer();
        // 501 MB is above the 500 MB allowance, so the second tick sends the exceeded alert.
        current.InTotal = 501 * MB;
        dm->timerMainTimer();
        // This undoes the alert switches turned on above, so tests comparing settings start from
        // the loaded values while the engine's sent flags stay set.
        settings() = loaded;
    }
    // Which alerts were set back to not sent: "online", "limit", "exceeded".
    QStringList flagsReset() const {
        // The engine's sent flags are read directly; an empty list means all three alerts still
        // count as sent.
        QStringList reset;
        if (!dm->engine().onlineAlertSent())
            reset << u"online"_s;
        if (!dm->engine().limitAlertSent())
            reset << u"limit"_s;
        if (!dm->engine().exceededAlertSent())
            reset << u"exceeded"_s;
        return reset;
    }
};

using Handler = void (*)(Scene&);
} // namespace

// Registering the function pointer type lets QTest carry handlers in a data column.
Q_DECLARE_METATYPE(Handler)

class TestSettingsHandlers final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void allowanceEdit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("allowance");
        QTest::addColumn<QString>("remainderShown");
        QTest::addColumn<qint64>("remainder");
        QTest::addColumn<bool>("saved");
        // Empty, zero and non-numeric text all end as 1, and the remainder follows it down, since
        // it never stays above the allowance: 200 lowers it to 200, while 800 leaves it at 300.
        QTest::newRow("empty becomes 1, the remainder with it") << u""_s << u"1"_s << 1LL << u"1"_s << 1LL << true;
        QTest::newRow("0 becomes 1") << u"0"_s << u"1"_s << 1LL << u"1"_s << 1LL << true;
        QTest::newRow("pasted text becomes 1") << u"12a"_s << u"1"_s << 1LL << u"1"_s << 1LL << true;
        QTest::newRow("below the remainder lowers it") << u"200"_s << u"200"_s << 200LL << u"200"_s << 200LL << true;
        QTest::newRow("equal to the remainder") << u"300"_s << u"300"_s << 300LL << u"300"_s << 300LL << true;
        QTest::newRow("above the remainder") << u"800"_s << u"800"_s << 800LL << u"300"_s << 300LL << true;
        QTest::newRow("leading zeros, a new value") << u"00800"_s << u"800"_s << 800LL << u"300"_s << 300LL << true;
        // "0500" reads as 500, the stored allowance, so nothing is saved and the text keeps its
        // zero; "00800" is a new value and is shown tidied as "800".
        QTest::newRow("unchanged with a leading zero: left as typed")
            << u"0500"_s << u"0500"_s << 500LL << u"300"_s << 300LL << false;
    }
    // The page text is set to the typed text first, because the unchanged case leaves the page as
    // it was and the test expects the typed text there.
    void allowanceEdit() {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        Scene scene;
        scene.page->monthLimitText = typed;
        QTEST(scene.handlers().editMonthLimitExit(typed), "shown");
        QTEST(scene.settings().FDownloadMonthVolume, "allowance");
        QTEST(scene.page->alertLimitText, "remainderShown");
        QTEST(scene.settings().FAlertLimitVolume, "remainder");
        QCOMPARE(scene.saved(), saved);
        // A new allowance sets both volume alerts back, the online alert never.
        const QStringList volumeAlerts{u"limit"_s, u"exceeded"_s};
        // Only a saved allowance change sets the two volume alerts back.
        QCOMPARE(scene.flagsReset(), saved ? volumeAlerts : QStringList());
        QTEST(scene.page->monthLimitText, "shown");
        if (saved)
            QTEST(qint64(scene.storedInt(Hive::LocalMachine, u"Download Month Volume"_s).value_or(-1)), "allowance");
    }

    void remainderEdit_data() {
        QTest::addColumn<qint64>("allowance");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("remainder");
        QTest::addColumn<bool>("saved");
        // With a 500 MB allowance, 700 is cut to 500; with no allowance the remainder is 0
        // whatever was typed, and that still counts as a change from 300 and is saved.
        QTest::newRow("empty becomes 1") << 500LL << u""_s << u"1"_s << 1LL << true;
        QTest::newRow("0 becomes 1") << 500LL << u"0"_s << u"1"_s << 1LL << true;
        QTest::newRow("above the allowance") << 500LL << u"700"_s << u"500"_s << 500LL << true;
        QTest::newRow("a new value") << 500LL << u"250"_s << u"250"_s << 250LL << true;
        // Unlike the allowance field, an unchanged zero-padded remainder is rewritten as "300",
        // though still not saved.
        QTest::newRow("unchanged, zero-padded: tidied, not saved") << 500LL << u"0300"_s << u"300"_s << 300LL << false;
        QTest::newRow("no allowance: 0 whatever was typed") << 0LL << u"450"_s << u"0"_s << 0LL << true;
        QTest::newRow("no allowance, empty") << 0LL << u""_s << u"0"_s << 0LL << true;
    }
    void remainderEdit() {
        QFETCH(qint64, allowance);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        Scene scene;
        // The allowance is changed in memory only, without a save, so the remainder handler clamps
        // against it while saved() still starts false.
        scene.settings().FDownloadMonthVolume = allowance;
        QTEST(scene.handlers().editAlertLimitVolumeExit(typed), "shown");
        QTEST(scene.page->alertLimitText, "shown");
        QTEST(scene.settings().FAlertLimitVolume, "remainder");
        QCOMPARE(scene.saved(), saved);
        const QStringList volumeAlerts{u"limit"_s, u"exceeded"_s};
        QCOMPARE(scene.flagsReset(), saved ? volumeAlerts : QStringList());
    }

    // What each handler stores, which alerts it sets back, and whether it saves.
    void flagsAndSaves_data() {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QStringList>("reset");
        QTest::addColumn<bool>("saved");
        const QStringList none;
        const QStringList online{u"online"_s};
        const QStringList volume{u"limit"_s, u"exceeded"_s};
        // The online switch and its minutes set back the online alert, the remainder switch sets
        // back both volume alerts, and every other handler sets back none.
        QTest::newRow("alert online switch")
            << Handler([](Scene& s) { s.page->setAlertOnlineChecked(true); }) << online << true;
        QTest::newRow("alert online minutes")
            << Handler([](Scene& s) { s.page->setAlertOnlineTime(45); }) << online << true;
        QTest::newRow("alert limit switch")
            << Handler([](Scene& s) { s.page->setAlertLimitChecked(true); }) << volume << true;
        QTest::newRow("allowance switch")
            << Handler([](Scene& s) { s.page->setMonthLimitChecked(false); }) << none << true;
        QTest::newRow("autostart") << Handler([](Scene& s) { s.page->setAutoStartChecked(false); }) << none << true;
        QTest::newRow("extended status") << Handler([](Scene& s) { s.page->setExtendedStatusChecked(false); }) << none
                                         << true;
        QTest::newRow("transparency") << Handler([](Scene& s) { s.page->setTransparencyChecked(true); }) << none
                                      << true;
        QTest::newRow("transparency level")
            << Handler([](Scene& s) { s.page->setTransparencyLevel(99); }) << none << true;
        QTest::newRow("auto view switch")
            << Handler([](Scene& s) { s.page->setAutoViewChecked(true); }) << none << true;
        QTest::newRow("auto view minutes") << Handler([](Scene& s) { s.page->setAutoViewTime(7); }) << none << true;
        // The language change is the only handler here that does not save at once; languageSwitch
        // shows it is stored with the next save.
        QTest::newRow("language") << Handler([](Scene& s) { s.handlers().cboxLanguageChange(1); }) << none << false;
    }
    void flagsAndSaves() {
        QFETCH(Handler, handler);
        Scene scene;
        QCOMPARE(scene.flagsReset(), QStringList());
        handler(scene);
        QTEST(scene.flagsReset(), "reset");
        QTEST(scene.saved(), "saved");
    }

    // While the load fills the page, the controls' echo changes nothing behind them.
    void quietHandlersLeaveEverything_data() { flagsAndSaves_data(); }
    // The quiet scope ends before the checks, so these show what the handler left behind, not just
    // what happened while the scope was open.
    void quietHandlersLeaveEverything() {
        QFETCH(Handler, handler);
        Scene scene;
        const kv::MonitorSettings before = scene.settings();
        const int translucencyCalls = scene.status->translucencyCalls;
        {
            const SettingsHandlers::QuietScope quiet(scene.handlers());
            handler(scene);
        }
        QCOMPARE(scene.flagsReset(), QStringList());
        QVERIFY(!scene.saved());
        QVERIFY(scene.settings() == before);
        // The scene starts with language 1, so an unchanged active language shows the language
        // handler did nothing.
        QCOMPARE(scene.language.activeLanguage(), 1);
        QVERIFY(!scene.dm->timerAutoView().isActive());
        QCOMPARE(scene.status->translucencyCalls, translucencyCalls);
    }

    // Each setter reaches both the in-memory settings and the stored values: online time and
    // transparency level under the current user, the alert limit switch as 1 under the local
    // machine, and transparency also reaches the status window as alpha blending at level 99.
    void handlersStoreTheirValues() {
        Scene scene;
        kv::MonitorSettings& s = scene.settings();
        scene.page->setAlertOnlineChecked(true);
        scene.page->setAlertOnlineTime(45);
        scene.page->setAlertLimitChecked(true);
        scene.page->setTransparencyChecked(true);
        scene.page->setTransparencyLevel(99);
        scene.page->setExtendedStatusChecked(false);
        scene.page->setAutoStartChecked(false);
        QVERIFY(s.FAlertOnline && s.FAlertLimit && s.FTransparency);
        QCOMPARE(s.FAlertOnlinetime, 45);
        QCOMPARE(s.FTransparencyLevel, quint8(99));
        QVERIFY(!s.FExtendedStatuswindow);
        QVERIFY(!s.FAutostart);
        QVERIFY(scene.status->alphaBlend);
        QCOMPARE(scene.status->alpha, 99);
        QCOMPARE(scene.storedInt(Hive::CurrentUser, u"Alert Onlinetime"_s), 45);
        QCOMPARE(scene.storedInt(Hive::CurrentUser, u"Transparency Level"_s), 99);
        QCOMPARE(scene.storedInt(Hive::LocalMachine, u"Alert Limit"_s), 1);
    }

    // Switching the allowance off only disables the remainder control; FAlertLimit and the 500 MB
    // allowance stay, so switching it back on enables the control again.
    void allowanceSwitchEnablesTheRemainderAlert() {
        Scene scene;
        scene.page->setAlertLimitChecked(true);
        QVERIFY(scene.page->alertLimitEnabled);
        scene.page->setMonthLimitChecked(false);
        QVERIFY(!scene.settings().FDownloadMonth);
        QVERIFY(!scene.page->alertLimitEnabled);
        // The remainder alert itself stays on, testing against the last allowance.
        QVERIFY(scene.settings().FAlertLimit);
        QCOMPARE(scene.settings().FDownloadMonthVolume, 500);
        scene.page->setMonthLimitChecked(true);
        QVERIFY(scene.page->alertLimitEnabled);
    }

    void extendedStatusActsOnlyWhileTheOptionsWindowShows_data() {
        QTest::addColumn<bool>("optionsVisible");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("showingBefore");
        QTest::addColumn<bool>("showingAfter");
        // With the options window visible, the status window follows the checkbox; hidden, the
        // setting is still stored but the window keeps its state.
        QTest::newRow("visible, on") << true << true << false << true;
        QTest::newRow("visible, off") << true << false << true << false;
        QTest::newRow("hidden, on") << false << true << false << false;
        QTest::newRow("hidden, off") << false << false << true << true;
    }
    void extendedStatusActsOnlyWhileTheOptionsWindowShows() {
        QFETCH(bool, optionsVisible);
        QFETCH(bool, checked);
        QFETCH(bool, showingBefore);
        Scene scene;
        scene.status->showing = showingBefore;
        scene.handlers().chboxExtendedStatusClick(checked, optionsVisible);
        QCOMPARE(scene.settings().FExtendedStatuswindow, checked);
        QTEST(scene.status->showing, "showingAfter");
    }

    // The interval is in minutes, in milliseconds on the timer: 5 gives 300000; only the auto view
    // switch starts or stops the timer.
    void autoViewTimer() {
        Scene scene;
        QVERIFY(!scene.dm->timerAutoView().isActive());
        scene.page->setAutoViewTime(5);
        // A new interval alone switches nothing on.
        QVERIFY(!scene.dm->timerAutoView().isActive());
        QCOMPARE(scene.dm->timerAutoView().interval(), 5 * 60000);
        scene.page->setAutoViewChecked(true);
        QVERIFY(scene.dm->timerAutoView().isActive());
        QCOMPARE(scene.settings().FAutoviewStatuswindowTime, 5);
        scene.page->setAutoViewTime(999);
        QVERIFY(scene.dm->timerAutoView().isActive());
        QCOMPARE(scene.dm->timerAutoView().interval(), 999 * 60000);
        scene.page->setAutoViewChecked(false);
        QVERIFY(!scene.dm->timerAutoView().isActive());
    }

    void languageSwitch_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("language");
        // A list index maps to the language one above it: 1 gives 2, 3 gives 4; -1 and 4 give
        // language 1.
        QTest::newRow("English") << 1 << 2;
        QTest::newRow("Italian") << 3 << 4;
        QTest::newRow("nothing selected") << -1 << 1;
        QTest::newRow("beyond the list") << 4 << 1;
    }
    void languageSwitch() {
        QFETCH(int, index);
        QFETCH(int, language);
        Scene scene;
        // Language 3 is made active first, so falling back to 1 is seen as a change.
        scene.language.setActiveLanguage(3);
        scene.handlers().cboxLanguageChange(index);
        QCOMPARE(int(scene.settings().FLanguage), language);
        QCOMPARE(scene.language.activeLanguage(), language);
        // The alert header is rebuilt for the new language at once.
        QCOMPARE(scene.dm->texts().alertHeader, kv::ProductNames(language));
        // Stored with the next save, not at once.
        QVERIFY(!scene.saved());
        scene.dm->SaveSettings();
        QCOMPARE(scene.storedInt(Hive::CurrentUser, u"Language"_s), language);
    }

    void numberKeys_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");
        // Only ASCII digits and backspace pass; a non-ASCII digit such as U+0663 is turned away,
        // although QChar counts it as a digit.
        QTest::newRow("0") << QChar(u'0') << true;
        QTest::newRow("9") << QChar(u'9') << true;
        QTest::newRow("backspace") << QChar(u'\b') << true;
        QTest::newRow("enter") << QChar(u'\r') << false;
        QTest::newRow("letter") << QChar(u'a') << false;
        QTest::newRow("minus") << QChar(u'-') << false;
        QTest::newRow("blank") << QChar(u' ') << false;
        QTest::newRow("Arabic-Indic digit") << QChar(0x0663) << false;
    }
    void numberKeys() {
        QFETCH(QChar, key);
        QTEST(SettingsHandlers::acceptNumberKey(key), "accepted");
    }
};

QTEST_GUILESS_MAIN(TestSettingsHandlers)
#include "tst_settingshandlers.moc"
