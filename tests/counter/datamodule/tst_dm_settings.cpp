/*
 * Checks how the data module loads its settings from the machine and user hives and the autostart
 * entry, which defaults and range limits loading applies, what the settings page and status window
 * then show, and what each save writes back. Each test builds a DataModuleScene, seeds the fake
 * registry with set or setInt, and calls start, which loads. It then inspects settings(), the page
 * and status doubles, and the stored values after SaveSettings or after a page change that saves
 * at once. The last two tests replace the fake stores with the file-backed registry and the XDG
 * autostart entries, under a temporary directory named through environment variables.
 */
#include "platform/fake/FakeAdapterInventory.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/linux/FileRegistryStore.h"
#include "platform/linux/XdgAutostartEntries.h"
#include "tests/counter/doubles/AdapterFixtures.h"
#include "tests/counter/doubles/DataModuleDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using kv::platform::Hive;
using kv::platform::RegistryValue;
using kv::test::DataModuleScene;

namespace {
// The two hives the settings live in: machine-wide values and per-user values.
const Hive machine = Hive::LocalMachine;
const Hive user = Hive::CurrentUser;

// The names a first save writes into the machine hive's settings key. freshMachine compares
// valueNames against this list exactly, order included, so a value added to or renamed in the save
// must be changed here too, in the order the save writes it.
const QStringList machineValues{u"Autostart"_s,         u"MonitorConnectionName"_s, u"MonitorConnectionType"_s,
                                u"Download Month"_s,    u"Download Month Volume"_s, u"Alert Limit"_s,
                                u"Alert Limit Volume"_s};
// The per-user names, Language among them. A save never writes Language to the machine hive (see
// languageFallbacks), which is why it is missing from machineValues.
const QStringList userValues{u"Language"_s,
                             u"Extended Statuswindow"_s,
                             u"Transparency"_s,
                             u"Transparency Level"_s,
                             u"Autoview Statuswindow"_s,
                             u"Autoview Statuswindow Time"_s,
                             u"Alert Online"_s,
                             u"Alert Onlinetime"_s,
                             u"Statuswindow Visible"_s,
                             u"Statuswindowposition Left"_s,
                             u"Statuswindowposition Top"_s,
                             u"Maximum BPS"_s,
                             u"SummaryType"_s};

// A hive that has never been written has no key, and findKey then gives null; this returns an
// empty list for it, so such a hive compares equal to having no values instead of being
// dereferenced.
QStringList valueNames(const kv::platform::RegistryKey* key) {
    return key != nullptr ? key->valueNames() : QStringList();
}

// An administrator's configuration of the machine for its users.
void configureMachine(DataModuleScene& scene) {
    // Most of these values differ from the defaults that freshMachine checks, so a load that
    // ignored them would show. Type 0 and Autostart 1 match the defaults; tests that need a
    // different type override it afterwards.
    scene.set(machine, u"MonitorConnectionName"_s, RegistryValue::fromString(u"Company LAN"_s));
    scene.setInt(machine, u"MonitorConnectionType"_s, 0);
    scene.setInt(machine, u"Download Month"_s, 1);
    scene.setInt(machine, u"Download Month Volume"_s, 2000);
    scene.setInt(machine, u"Alert Limit"_s, 1);
    scene.setInt(machine, u"Alert Limit Volume"_s, 300);
    scene.setInt(machine, u"Autostart"_s, 1);
}

// A user who has changed every per-user value but the status window's place.
void configureUser(DataModuleScene& scene) {
    // Every value here differs from the default that freshMachine checks. The position is left
    // unset, so that a save has to take it from the status window.
    const std::pair<QString, qint32> values[] = {
        {u"Language"_s, 2},
        {u"Extended Statuswindow"_s, 0},
        {u"Transparency"_s, 1},
        {u"Transparency Level"_s, 120},
        {u"Autoview Statuswindow"_s, 1},
        {u"Autoview Statuswindow Time"_s, 5},
        {u"Alert Online"_s, 1},
        {u"Alert Onlinetime"_s, 90},
        {u"Statuswindow Visible"_s, 0},
        {u"Maximum BPS"_s, -16}, // above 2^31 as an unsigned rate
        {u"SummaryType"_s, 3},
    };
    // setInt takes a qint32, so -16 is stored as the 32-bit pattern 0xFFFFFFF0, which the engine
    // reads back unsigned as 4294967280.
    for (const auto& [name, value] : values)
        scene.setInt(user, name, value);
}
} // namespace

// QtTest runs each private slot as a test. Each *_data slot supplies the rows for the slot of the
// same name, which reads them with QFETCH or QTEST.
class TestDataModuleSettings final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With both hives empty, every setting takes its default and loading writes nothing; only the
    // explicit SaveSettings creates the values.
    void freshMachine() {
        DataModuleScene scene;
        scene.start();
        const kv::MonitorSettings& s = scene.dm->settings();
        QCOMPARE(s.FLanguage, quint8(1));
        QCOMPARE(s.FMonitorConnectionType, quint8(0));
        QVERIFY(scene.dm->engine().monitorConnectionName().isEmpty());
        QVERIFY(!s.FDownloadMonth);
        QCOMPARE(s.FDownloadMonthVolume, 0);
        QVERIFY(!s.FAlertLimit);
        QCOMPARE(s.FAlertLimitVolume, 0);
        QVERIFY(s.FAutostart);
        QVERIFY(s.FExtendedStatuswindow);
        QVERIFY(!s.FTransparency);
        QCOMPARE(s.FTransparencyLevel, quint8(200));
        QVERIFY(!s.FAutoviewStatuswindow);
        QCOMPARE(s.FAutoviewStatuswindowTime, 15);
        QVERIFY(!s.FAlertOnline);
        QCOMPARE(s.FAlertOnlinetime, 30);
        QVERIFY(s.FStatuswindowVisible);
        // FMaxBPS is kept on the engine, not in MonitorSettings. Its default of 1 is the same
        // floor that a stored 0 is raised to in rangesOfTheControls.
        QCOMPARE(scene.dm->engine().FMaxBPS, 1u);
        QCOMPARE(s.FSummaryType, quint8(0));
        // The flag that holds back saving while loading must be cleared once start returns;
        // otherwise later page changes would not be saved.
        QVERIFY(!scene.dm->loadingSettings());

        // The page shows the values; the status window sits at the top right of the work area.
        const kv::test::FakeSettingsPage& page = *scene.page;
        QVERIFY(!page.monthLimitChecked);
        QCOMPARE(page.monthLimitText, u"0"_s);
        QCOMPARE(page.alertLimitText, u"0"_s);
        QVERIFY(!page.alertLimitEnabled);
        QVERIFY(page.autoStartChecked);
        // The machine hive is writable here, so the machine-wide controls stay enabled;
        // ordinaryUserOnAConfiguredMachine covers the read-only case.
        QVERIFY(page.autoStartEnabled && page.monthLimitEnabled && page.monthLimitEditEnabled);
        QVERIFY(page.extendedStatusChecked);
        QCOMPARE(page.transparencyLevel, 200);
        QCOMPARE(page.alertOnlineTime, 30);
        QCOMPARE(page.languageIndex, 0);
        // The left edge is 1920 - 410 = 1510, and the top is 1. The save below stores exactly this
        // Left and Top.
        QCOMPARE(scene.status->topLeft, QPoint(1920 - 410, 1));
        QCOMPARE(scene.status->alpha, 200);
        QVERIFY(!scene.status->alphaBlend);
        // Autoview is off by default, so its timer is not started.
        QVERIFY(!scene.dm->timerAutoView().isActive());

        // Loading wrote nothing; the first save writes everything.
        QVERIFY(valueNames(scene.findKey(machine)).isEmpty());
        QVERIFY(valueNames(scene.findKey(user)).isEmpty());
        // No autostart entry exists before the save either, even though FAutostart defaults to
        // true: creating it counts as a save.
        QVERIFY(!scene.runValue());
        // This single save writes every machine and per-user value, each name in its list's order.
        scene.dm->SaveSettings();
        QCOMPARE(valueNames(scene.findKey(machine)), machineValues);
        QCOMPARE(valueNames(scene.findKey(user)), userValues);
        // With FAutostart true, the save creates the run entry, which holds the program path in
        // double quotes.
        QCOMPARE(scene.runValue().valueOr(QString()), u"\"/opt/Solwen/Solwen brimlet/brimlet\""_s);
        QCOMPARE(scene.storedInt(user, u"Language"_s), 1);
        QCOMPARE(scene.storedInt(user, u"Transparency Level"_s), 200);
        QCOMPARE(scene.storedInt(user, u"Statuswindowposition Left"_s), 1510);
        QCOMPARE(scene.storedInt(user, u"Statuswindowposition Top"_s), 1);
        QCOMPARE(scene.storedInt(user, u"Alert Onlinetime"_s), 30);
        QCOMPARE(scene.storedInt(machine, u"Autostart"_s), 1);
        // An empty connection name is still written, as an empty string value rather than left
        // absent.
        QCOMPARE(scene.stored(machine, u"MonitorConnectionName"_s), RegistryValue::fromString(QString()));
        // A clean load and save log nothing.
        QVERIFY(scene.log.lines.isEmpty());
    }

    // Loads a fully configured machine and user, then saves straight away. Every value except the
    // status window position must come back exactly as it was stored, with the same type.
    void everyValueGoesBackAsItCame() {
        DataModuleScene scene;
        configureMachine(scene);
        // Overrides configureMachine's LAN type, so that the dial-up branch is the one loaded.
        scene.setInt(machine, u"MonitorConnectionType"_s, 1);
        configureUser(scene);
        // These snapshots are taken before start, so the comparisons after the save catch any
        // value that loading or saving changed.
        const kv::platform::RegistryHive machineBefore = scene.fake.registry().hive(machine);
        const kv::platform::RegistryHive userBefore = scene.fake.registry().hive(user);
        scene.start();

        const kv::MonitorSettings& s = scene.dm->settings();
        QCOMPARE(scene.dm->engine().monitorConnectionName(), u"Company LAN"_s);
        QCOMPARE(s.FMonitorConnectionType, quint8(1));
        QVERIFY(s.FDownloadMonth && s.FAlertLimit && s.FAlertOnline && s.FAutoviewStatuswindow && s.FTransparency);
        QCOMPARE(s.FDownloadMonthVolume, 2000);
        QCOMPARE(s.FAlertLimitVolume, 300);
        QCOMPARE(s.FTransparencyLevel, quint8(120));
        // 2^32 - 16 = 4294967280: the stored -16 read as unsigned.
        QCOMPARE(scene.dm->engine().FMaxBPS, 4294967280u);
        QCOMPARE(s.FSummaryType, quint8(3));
        // Language 2 appears as index 1, because the page's index is the language minus one.
        QCOMPARE(scene.page->languageIndex, 1);
        QVERIFY(scene.page->alertLimitEnabled);
        QVERIFY(scene.status->alphaBlend);
        QCOMPARE(scene.status->alpha, 120);
        QVERIFY(scene.dm->timerAutoView().isActive());
        // The autoview time is in minutes: 5 minutes become 5 * 60000 = 300000 ms.
        QCOMPARE(scene.dm->timerAutoView().interval(), 5 * 60000);

        // The status window shows at the moment of saving, where it stands.
        scene.status->showing = false;
        // The window is hidden and placed at the left edge of the default position. Statuswindow
        // Visible then saves as the stored 0.
        scene.status->topLeft = QPoint(1510, 1);
        scene.dm->SaveSettings();
        // The machine hive is compared as a whole against its snapshot, so no value may be added,
        // dropped or given another type.
        QCOMPARE(scene.fake.registry().hive(machine), machineBefore);
        QStringList names = valueNames(scene.findKey(user));
        // Only the set of names is compared here, not their order.
        names.sort();
        QStringList expected = userValues;
        expected.sort();
        QCOMPARE(names, expected);
        // userBefore has no position values, because configureUser leaves them out. The loop skips
        // them, since dereferencing their missing value would fail.
        const kv::platform::RegistryKey& before = *userBefore.findKey(DataModuleScene::keyPath());
        for (const QString& name : userValues) {
            if (!name.startsWith(u"Statuswindowposition"_s))
                QCOMPARE(scene.stored(user, name), std::optional(*before.value(name)));
        }
    }

    void languageFallbacks_data() {
        // -1 in the machine or user column means that value is not stored at all.
        QTest::addColumn<int>("machineLanguage"); // -1: absent
        QTest::addColumn<int>("userLanguage");
        QTest::addColumn<int>("language");
        // The rows accept 2 to 4 from the user. A stored user value outside that range gives 1
        // rather than the machine's value. The machine's value is used only when the user has none
        // and it is itself accepted (3 is, 7 is not).
        QTest::newRow("neither") << -1 << -1 << 1;
        QTest::newRow("user 0") << -1 << 0 << 1;
        QTest::newRow("user 5") << -1 << 5 << 1;
        QTest::newRow("user 4") << 2 << 4 << 4;
        QTest::newRow("machine 3 as the user's default") << 3 << -1 << 3;
        QTest::newRow("machine 7") << 7 << -1 << 1;
        // 258 = 0x102 keeps only its low byte, 2, so the value is cut to one byte before the range
        // check.
        QTest::newRow("user 258: its low byte") << -1 << 258 << 2;
        // 256 = 0x100 cuts to 0, which is out of range. Because the user value exists, the
        // machine's 3 is not used, and the result is 1.
        QTest::newRow("user 256: low byte 0") << 3 << 256 << 1;
    }
    void languageFallbacks() {
        QFETCH(int, machineLanguage);
        QFETCH(int, userLanguage);
        QFETCH(int, language);
        DataModuleScene scene;
        if (machineLanguage >= 0)
            scene.setInt(machine, u"Language"_s, machineLanguage);
        if (userLanguage >= 0)
            scene.setInt(user, u"Language"_s, userLanguage);
        scene.start();
        // FLanguage is a quint8, hence the int cast before comparing it with the int column.
        QCOMPARE(int(scene.dm->settings().FLanguage), language);
        QCOMPARE(scene.page->languageIndex, language - 1);
        // The selection alone switches nothing; the options window applies it later.
        QCOMPARE(scene.language.activeLanguage(), 1);
        // The save writes back the corrected language: for example, a stored 5 returns as 1 and a
        // stored 258 as 2.
        scene.dm->SaveSettings();
        QCOMPARE(scene.storedInt(user, u"Language"_s), language);
        // The machine-wide language is never written.
        QCOMPARE(scene.storedInt(machine, u"Language"_s),
                 machineLanguage >= 0 ? std::optional(machineLanguage) : std::nullopt);
    }

    // A loaded value is kept within its control's range, and the control shows it.
    void rangesOfTheControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("storedValue");
        QTest::addColumn<int>("loaded");
        // 20 is below the minimum and is raised to 50.
        QTest::newRow("level 20") << u"Transparency Level"_s << 20 << 50;
        // 300 - 256 = 44 is the low byte, which is below 50 and so is raised to 50.
        QTest::newRow("level 300: low byte 44") << u"Transparency Level"_s << 300 << 50;
        // 255 is the top of the range and stays as it is.
        QTest::newRow("level 255") << u"Transparency Level"_s << 255 << 255;
        // The autoview and online times are kept within 1 to 999.
        QTest::newRow("autoview 0 minutes") << u"Autoview Statuswindow Time"_s << 0 << 1;
        QTest::newRow("autoview 5000 minutes") << u"Autoview Statuswindow Time"_s << 5000 << 999;
        // -3 becomes 1, not 999. Read as unsigned it would be 4294967293 and would be capped at
        // 999, so this row shows the value is read as signed.
        QTest::newRow("online time -3") << u"Alert Onlinetime"_s << -3 << 1;
        QTest::newRow("online time 1000") << u"Alert Onlinetime"_s << 1000 << 999;
        // A maximum rate of 0 is raised to 1.
        QTest::newRow("highest rate 0") << u"Maximum BPS"_s << 0 << 1;
    }
    // Stores one value, loads it, saves, and reads it back: what is saved is the loaded value
    // after limiting, not the stored one.
    void rangesOfTheControls() {
        QFETCH(QString, name);
        QFETCH(int, storedValue);
        QFETCH(int, loaded);
        DataModuleScene scene;
        scene.setInt(user, name, storedValue);
        scene.start();
        scene.dm->SaveSettings();
        QCOMPARE(scene.storedInt(user, name), loaded);
        if (name == u"Transparency Level"_s) {
            // Only the level has page and window counterparts; both receive the limited value.
            QCOMPARE(scene.page->transparencyLevel, loaded);
            QCOMPARE(scene.status->alpha, loaded);
        }
    }

    // A stored 0 becomes 1 minute, and the autoview timer runs at 60000 ms.
    void autoViewEveryMinuteFromAStoredZero() {
        DataModuleScene scene;
        scene.setInt(user, u"Autoview Statuswindow"_s, 1);
        scene.setInt(user, u"Autoview Statuswindow Time"_s, 0);
        scene.start();
        QCOMPARE(scene.dm->settings().FAutoviewStatuswindowTime, 1);
        QVERIFY(scene.dm->timerAutoView().isActive());
        QCOMPARE(scene.dm->timerAutoView().interval(), 60000);
    }

    // With the Win9x version record set, transparency is unavailable. The control is disabled and
    // shows 255, and the window gets no translucency call. Yet the stored level 20 is saved back
    // untouched rather than raised to 50.
    void windows98KeepsItsLevel() {
        DataModuleScene scene;
        scene.setVersion(kv::platform::OsVersionRecord::Win9x, 4, 10);
        scene.setInt(user, u"Transparency"_s, 1);
        scene.setInt(user, u"Transparency Level"_s, 20);
        scene.start();
        QVERIFY(!scene.page->transparencyEnabled);
        QCOMPARE(scene.page->transparencyLevel, 255);
        QCOMPARE(scene.status->translucencyCalls, 0);
        scene.dm->SaveSettings();
        QCOMPARE(scene.storedInt(user, u"Transparency Level"_s), 20);
    }

    // An administrator has set the machine values and the run entry, and both the machine hive and
    // the machine's autostart entries are read-only for this user.
    void ordinaryUserOnAConfiguredMachine() {
        DataModuleScene scene;
        configureMachine(scene);
        // The run entry points to a path other than the one this program writes, so any rewrite of
        // it would show.
        QVERIFY(scene.fake.autostart().set(machine, kv::platform::AutostartEntries::Kind::Run,
                                           kv::T_dm::AutostartValueName, u"\"/opt/admin/brimlet\""_s));
        scene.fake.registry().setWritable(machine, false);
        scene.fake.autostart().setWritable(machine, false);
        const kv::platform::RegistryHive machineBefore = scene.fake.registry().hive(machine);
        scene.start(false);

        const kv::test::FakeSettingsPage& page = *scene.page;
        QVERIFY(page.monthLimitChecked && page.alertLimitChecked && page.autoStartChecked);
        QCOMPARE(page.monthLimitText, u"2000"_s);
        // With the machine hive read-only, each machine-wide control is disabled, although its
        // stored value still shows.
        QVERIFY(!page.monthLimitEnabled);
        QVERIFY(!page.monthLimitEditEnabled);
        QVERIFY(!page.alertLimitEnabled);
        QVERIFY(!page.autoStartEnabled);

        // Even a machine-wide setting changed in memory stays where the administrator left it.
        scene.dm->settings().FAutostart = false;
        // The machine-wide settings are changed in memory, and then a user control is changed,
        // which saves at once. The machine hive and the run entry must stay untouched while the
        // user hive is written in full.
        scene.dm->settings().FDownloadMonthVolume = 1;
        scene.page->setExtendedStatusChecked(false);
        QCOMPARE(scene.fake.registry().hive(machine), machineBefore);
        QCOMPARE(scene.runValue().valueOr(QString()), u"\"/opt/admin/brimlet\""_s);
        // This one change writes every per-user value, in userValues order.
        QCOMPARE(valueNames(scene.findKey(user)), userValues);
        QCOMPARE(scene.storedInt(user, u"Extended Statuswindow"_s), 0);
        // Being unable to write the machine values is expected here and logs nothing.
        QVERIFY(scene.log.lines.isEmpty());
    }

    // Unchecking autostart on the page saves at once: the run entry is deleted and Autostart is
    // stored as 0.
    void autostartFollowsTheSwitch() {
        DataModuleScene scene;
        scene.start();
        scene.page->setAutoStartChecked(false);
        // Once the entry is gone, runValue gives an error result with code NotFound.
        QCOMPARE(scene.runValue().error().code, kv::Error::Code::NotFound);
        QCOMPARE(scene.storedInt(machine, u"Autostart"_s), 0);
        // Deleting a value that is already gone is no error.
        scene.dm->SaveSettings();
        QVERIFY(scene.log.lines.isEmpty());
        // Checking the box again recreates the entry with the program's own path.
        scene.page->setAutoStartChecked(true);
        QCOMPARE(scene.runValue().valueOr(QString()), u"\"/opt/Solwen/Solwen brimlet/brimlet\""_s);
    }

    // The scene's stores persist across calls to start, so a second start stands for the next
    // session reading what the quit saved.
    void positionKeptAcrossARestart() {
        DataModuleScene scene;
        scene.start();
        scene.status->topLeft = QPoint(123, 456);
        scene.status->showing = true;
        scene.dm->SaveSettings(); // the quit
        // Reloads from the same stores: the position and visibility come back as saved.
        scene.start();
        QCOMPARE(scene.status->topLeft, QPoint(123, 456));
        QVERIFY(scene.dm->settings().FStatuswindowVisible);
    }

    // The session may end before the start came to show the status window (in its first
    // tenth of a second, or while the first connection choice is open): a window that has
    // not shown yet keeps the stored state, one that has shown saves its own.
    void statusWindowVisibleSaved_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("saved");
        QTest::newRow("shown last time, not shown yet") << 1 << u"not shown yet"_s << 1;
        QTest::newRow("hidden last time, not shown yet") << 0 << u"not shown yet"_s << 0;
        QTest::newRow("shown, then hidden by the user") << 1 << u"hidden"_s << 0;
        QTest::newRow("hidden last time, shown from the tray") << 0 << u"showing"_s << 1;
    }
    // Without showWindow or hideWindow, the stored value passes through unchanged; once the window
    // has shown, its own state is saved.
    void statusWindowVisibleSaved() {
        QFETCH(int, stored);
        QFETCH(QString, window);
        DataModuleScene scene;
        scene.setInt(user, u"Statuswindow Visible"_s, stored);
        scene.start();
        // Shows the window for both the hidden and showing rows; the hidden row then hides it
        // again.
        if (window != u"not shown yet"_s)
            scene.status->showWindow();
        if (window == u"hidden"_s)
            scene.status->hideWindow();
        scene.dm->SaveSettings();
        // value_or(-1) makes a missing value fail against every expected 0 or 1.
        QTEST(scene.storedInt(user, u"Statuswindow Visible"_s).value_or(-1), "saved");
    }

    // Loading every non-default value drives each page control to report a change. None of these
    // reports may save, so both hives match their snapshots and no run entry appears.
    void nothingSavedWhileLoading() {
        DataModuleScene scene;
        // Every control changes while loading, and each of them reports it.
        configureMachine(scene);
        configureUser(scene);
        const kv::platform::RegistryHive machineBefore = scene.fake.registry().hive(machine);
        const kv::platform::RegistryHive userBefore = scene.fake.registry().hive(user);
        scene.start();
        QCOMPARE(scene.fake.registry().hive(machine), machineBefore);
        QCOMPARE(scene.fake.registry().hive(user), userBefore);
        // Autostart 1 was loaded, yet no run entry was created, because creating it is a save.
        QVERIFY(!scene.runValue());
        // The controls' reports come back to no handler: the status window's translucency
        // is applied once, with the loaded level.
        QCOMPARE(scene.status->translucencyCalls, 1);
        // One call with 120, rather than one call for each control's report.
        QCOMPARE(scene.status->alpha, 120);
        // Once loaded, a change is saved at once.
        scene.page->setAlertOnlineTime(50);
        // After start, a page change is an ordinary change and writes its value immediately.
        QCOMPARE(scene.storedInt(user, u"Alert Onlinetime"_s), 50);
    }

    // Values stored with the wrong type are ignored. Each setting falls back to its default, and
    // each such value logs a line from LoadSettings.
    void valueOfAnotherTypeCountsAsAbsent() {
        DataModuleScene scene;
        scene.set(machine, u"Autostart"_s, RegistryValue::fromString(u"no"_s));
        scene.set(machine, u"MonitorConnectionName"_s, RegistryValue::fromDWord(7));
        scene.set(user, u"Transparency Level"_s, RegistryValue::fromString(u"80"_s));
        // A one-byte binary 2 is not read as language 2, so the default 1 results.
        scene.set(user, u"Language"_s, RegistryValue::fromBinary(QByteArray("\x02", 1)));
        scene.start();
        QVERIFY(scene.dm->settings().FAutostart);
        QVERIFY(scene.dm->engine().monitorConnectionName().isEmpty());
        QCOMPARE(scene.dm->settings().FTransparencyLevel, quint8(200));
        QCOMPARE(scene.dm->settings().FLanguage, quint8(1));
        // Four values of the wrong type give four log lines.
        QCOMPARE(scene.log.lines.size(), 4);
        for (const QString& line : std::as_const(scene.log.lines))
            QVERIFY2(line.startsWith(u"[T_dm.LoadSettings] "_s), qPrintable(line));
        // Loading has ended: changes are saved, and the values get their proper types.
        QVERIFY(!scene.dm->loadingSettings());
        scene.page->setTransparencyChecked(true);
        // Any save rewrites all values with their proper types. Transparency Level becomes the
        // number 200 and Autostart the number 1, replacing the string values.
        QCOMPARE(scene.storedInt(user, u"Transparency Level"_s), 200);
        QCOMPARE(scene.storedInt(machine, u"Autostart"_s), 1);
    }

    void monitoredConnectionFromTheMachine() {
        DataModuleScene scene;
        // Leading and trailing whitespace is trimmed on load. " My Provider\t" loses its space and
        // tab, and the save writes the trimmed name.
        scene.set(machine, u"MonitorConnectionName"_s, RegistryValue::fromString(u" My Provider\t"_s));
        scene.setInt(machine, u"MonitorConnectionType"_s, 1);
        scene.start();
        QCOMPARE(scene.dm->engine().monitorConnectionName(), u"My Provider"_s);
        // A dial-up entry's name is its label.
        QCOMPARE(scene.options->interfaceName, u"My Provider"_s);
        scene.dm->SaveSettings();
        QCOMPARE(scene.stored(machine, u"MonitorConnectionName"_s), RegistryValue::fromString(u"My Provider"_s));
        QCOMPARE(scene.storedInt(machine, u"MonitorConnectionType"_s), 1);
    }

    // A connection type that monitors nothing (only a hand edit stores one) leaves the
    // connection not configured, which the log says once; what is stored stays as it is until
    // a connection is chosen, and a choice is stored as usual.
    void unknownConnectionType_data() {
        // The type is a qint32, as setInt stores it. The logged column is how the log prints the
        // stored value: unsigned.
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QString>("logged");
        QTest::newRow("2") << 2 << u"2"_s;
        // -1 is stored as 0xFFFFFFFF and logged as 4294967295.
        QTest::newRow("4294967295") << -1 << u"4294967295"_s;
        // 256 would be LAN if read as one byte. It is still rejected and logged whole, so the type
        // check uses the full value.
        QTest::newRow("256, whose low byte is LAN") << 256 << u"256"_s;
    }
    void unknownConnectionType() {
        QFETCH(qint32, type);
        QFETCH(QString, logged);
        DataModuleScene scene;
        configureMachine(scene);
        // Overrides configureMachine's type 0 with the unknown one.
        scene.setInt(machine, u"MonitorConnectionType"_s, type);
        scene.start();
        QVERIFY(scene.dm->engine().monitorConnectionName().isEmpty());
        // In memory the type is 0 and the engine has no name, yet the save below does not write
        // this 0 over the stored type.
        QCOMPARE(scene.dm->settings().FMonitorConnectionType, quint8(0));
        QCOMPARE(scene.log.lines,
                 QStringList{u"[T_dm.LoadSettings] MonitorConnectionType %1 is neither 0 (LAN) nor 1 (dial-up): the "
                             "monitored connection counts as not configured"_s.arg(logged)});

        // This save writes the stored unknown type, the name and the other machine values back
        // unchanged.
        scene.page->setAlertOnlineTime(50); // a change of another setting saves everything else
        QCOMPARE(scene.storedInt(machine, u"MonitorConnectionType"_s), type);
        QCOMPARE(scene.stored(machine, u"MonitorConnectionName"_s), RegistryValue::fromString(u"Company LAN"_s));
        QCOMPARE(scene.storedInt(machine, u"Download Month Volume"_s), 2000);
        QCOMPARE(scene.storedInt(user, u"Alert Onlinetime"_s), 50);

        // Choosing a connection and a type, then saving, replaces both stored values.
        scene.dm->SetMonitorConnection(u"eth0"_s);
        scene.dm->settings().FMonitorConnectionType = kv::MonitorSettings::DialUp;
        scene.dm->SaveSettings();
        QCOMPARE(scene.storedInt(machine, u"MonitorConnectionType"_s), 1);
        QCOMPARE(scene.stored(machine, u"MonitorConnectionName"_s), RegistryValue::fromString(u"eth0"_s));
        // Still only the one line logged by loading.
        QCOMPARE(scene.log.lines.size(), 1);
    }

    // Only a stored LAN name that is one adapter's description says which adapter was chosen.
    // The model name alone, as earlier versions stored it, fits every adapter of the model:
    // none of them is counted, as for a name that fits no adapter, and the log names them so
    // that an administrator chooses again.
    void storedNameFittingAdapters_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("fits");
        QTest::addColumn<bool>("counted");
        QTest::newRow("the model name of two adapters")
            << u"I350 Gigabit"_s << u"\"I350 Gigabit (eth0)\", \"I350 Gigabit (eth1)\""_s << false;
        QTest::newRow("the model name of one adapter") << u"Wireless 8265"_s << u"\"Wireless 8265 (wlan0)\""_s << false;
        QTest::newRow("an adapter's description") << u"I350 Gigabit (eth1)"_s << QString() << true;
        QTest::newRow("no adapter's name") << u"Company LAN"_s << QString() << false;
        QTest::newRow("an interface name that is no description") << u"eth0"_s << QString() << false;
    }
    // Sets up three adapters with indexes 2, 3 and 4. Each appears in the inventory, in a
    // configuration with address 10.0.0.<index>, and as an operational interface row carrying its
    // description. One main timer tick then shows whether the monitored adapter counts as
    // connected.
    void storedNameFittingAdapters() {
        QFETCH(QString, stored);
        QFETCH(QString, fits);
        QFETCH(bool, counted);
        using namespace kv::test;
        DataModuleScene scene;
        auto& inventory = scene.fake.adapterInventory();
        const char* adapters[][2] = {
            {"eth0", "I350 Gigabit (eth0)"}, {"eth1", "I350 Gigabit (eth1)"}, {"wlan0", "Wireless 8265 (wlan0)"}};
        std::vector<kv::platform::InterfaceRow>& rows = scene.fake.interfaces().rows;
        // index starts at 2 and is incremented only in the row assignment, so each adapter, its
        // configuration and its row share one index: 2, 3 and 4 in turn.
        for (qint64 index = 2; const auto& [connection, description] : adapters) {
            inventory.adapters.append(ethernetAdapter(index, connection, description));
            inventory.configurations.append(configuration(index, description, {u"10.0.0.%1"_s.arg(index)}));
            kv::platform::InterfaceRow row;
            row.index = std::uint32_t(index++);
            row.operStatus = kv::platform::InterfaceRow::Operational;
            row.description = QString::fromUtf8(description);
            rows.push_back(row);
        }
        // With type 0, the stored name is compared against the adapters' descriptions.
        scene.set(machine, u"MonitorConnectionName"_s, RegistryValue::fromString(stored));
        scene.setInt(machine, u"MonitorConnectionType"_s, 0);
        scene.start();
        // Expected only when the stored name fits at least one adapter without being exactly one
        // description. fits quotes the matched descriptions, joined by a comma and a space.
        const QStringList logged{u"[T_dm.LoadSettings] The monitored connection \"%1\" is not the description of "
                                 "one adapter; it fits %2. None of them is counted until a connection is chosen "
                                 "again"_s.arg(stored, fits)};
        QCOMPARE(scene.log.lines, fits.isEmpty() ? QStringList() : logged);

        // The check is made on a main timer tick, which is called here directly.
        scene.dm->timerMainTimer();
        // Only an exact description makes the adapter count as connected; a name fitting one or
        // more adapters counts none.
        QCOMPARE(scene.dm->engine().IsConnected(), counted);
    }

    // On this machine's own registry: the two hive files and the autostart entry.
    void settingsInTheHiveFilesAndTheAutostartEntry() {
        QTemporaryDir machineDir;
        // Both variables are set before any path below is computed, and they point into the
        // temporary directory, so the hives and the desktop file are written there.
        qputenv("KV_SYSROOT", QFile::encodeName(machineDir.filePath(u"root"_s)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(machineDir.filePath(u"config"_s)));
        using kv::platform::XdgAutostartEntries;
        // The desktop file for the machine-wide run entry. It must exist after the first save and
        // be gone once autostart is unchecked.
        const QString entry = XdgAutostartEntries::folder(machine) + u'/' +
                              XdgAutostartEntries::entryFileName(machine, kv::platform::AutostartEntries::Kind::Run,
                                                                 kv::T_dm::AutostartValueName);
        {
            DataModuleScene scene;
            // Replaces the fake registry and autostart stores with the file-backed ones;
            // everything else in the scene stays fake.
            scene.fake.platform().setRegistry(std::make_unique<kv::platform::FileRegistryStore>());
            scene.fake.platform().setAutostart(std::make_unique<XdgAutostartEntries>());
            scene.start();
            scene.page->setAlertOnlineTime(42);
            scene.status->topLeft = QPoint(77, 88);
            scene.dm->SaveSettings();
            // The first save writes both hives as files.
            QVERIFY(QFile::exists(kv::platform::FileRegistryStore::hivePath(machine)));
            QVERIFY(QFile::exists(kv::platform::FileRegistryStore::hivePath(user)));
            QFile desktop(entry);
            QVERIFY2(desktop.open(QIODevice::ReadOnly), qPrintable(entry));
            const QString text = QString::fromUtf8(desktop.readAll());
            QVERIFY2(text.contains(u"/opt/Solwen/Solwen brimlet/brimlet"_s), qPrintable(text));

            // The second start reads the files written above, so the online time and the position
            // come back.
            scene.start(); // the next start
            QCOMPARE(scene.dm->settings().FAlertOnlinetime, 42);
            QCOMPARE(scene.status->topLeft, QPoint(77, 88));
            scene.page->setAutoStartChecked(false);
            // Unchecking autostart saves at once and removes the desktop file.
            QVERIFY(!QFile::exists(entry));
            QVERIFY(scene.log.lines.isEmpty());
        }
        // The scene lives in the inner block, so it is destroyed before the variables are unset.
        qunsetenv("KV_SYSROOT");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A user hive with one line that cannot be read: the start reads everything else, the
    // first save keeps the damaged file aside and writes the hive anew, the log says so once,
    // and every later save works.
    void userHiveWithADamagedLine() {
        QTemporaryDir machineDir;
        qputenv("KV_SYSROOT", QFile::encodeName(machineDir.filePath(u"root"_s)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(machineDir.filePath(u"config"_s)));
        // The hive file is written by hand before any scene exists, so start reads it exactly as
        // written.
        const QString hive = kv::platform::FileRegistryStore::hivePath(user);
        QVERIFY(QDir().mkpath(QFileInfo(hive).path()));
        QFile file(hive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The Transparency Level entry carries an unreadable value. The Language entry before it
        // and the Alert Onlinetime entry after it (0x5a = 90) read normally.
        file.write("Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_CURRENT_USER\\Software\\Solwen\\Solwen brimlet]\r\n"
                   "\"Language\"=dword:00000002\r\n\"Transparency Level\"=dword:\xff\xfe\r\n"
                   "\"Alert Onlinetime\"=dword:0000005a\r\n");
        file.close();
        {
            DataModuleScene scene;
            scene.fake.platform().setRegistry(std::make_unique<kv::platform::FileRegistryStore>());
            scene.start();
            QCOMPARE(scene.dm->settings().FLanguage, quint8(2));
            QCOMPARE(scene.dm->settings().FAlertOnlinetime, 90);
            QCOMPARE(scene.dm->settings().FTransparencyLevel, quint8(200));
            // Skipping the damaged entry while loading logs nothing; the log line comes with the
            // first save.
            QVERIFY(scene.log.lines.isEmpty());

            scene.page->setAlertOnlineTime(42);
            scene.page->setAlertOnlineTime(43);
            // Two saves give one log line, so only the first save keeps a copy and logs.
            QCOMPARE(scene.log.lines.size(), 1);
            // The line names the hive path and the damaged line, and it also contains the kept
            // copy's file name.
            QVERIFY2(scene.log.lines.at(0).startsWith(u"[T_dm.SaveSettings] "_s + hive + u" line 5: "_s),
                     qPrintable(scene.log.lines.at(0)));
            // Exactly one user-damaged-*.reg copy sits next to the hive.
            const QStringList kept = QDir(QFileInfo(hive).path()).entryList({u"user-damaged-*.reg"_s}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            QVERIFY(scene.log.lines.at(0).contains(kept.at(0)));

            // The rewritten hive reads back in full, and the new start adds no log line.
            scene.start(); // the next start reads what the saves wrote
            QCOMPARE(scene.dm->settings().FLanguage, quint8(2));
            QCOMPARE(scene.dm->settings().FAlertOnlinetime, 43);
            QCOMPARE(scene.log.lines.size(), 1);
        }
        qunsetenv("KV_SYSROOT");
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// Creates a QCoreApplication rather than a widget application, then runs the test slots.
QTEST_GUILESS_MAIN(TestDataModuleSettings)
#include "tst_dm_settings.moc"
