/*
 * Test doubles stand in for the data module's status and options windows, tray, error log and
 * settings page, and a scene wires them to a T_dm on a fake platform. Each fake keeps the last
 * value a view call gave it in public fields for tests to read. The settings page also calls the
 * module's handlers when a value really changes. The scene owns the fake machine, journal, alerts,
 * log and language beyond any one module. start() destroys the old module, makes fresh windows and
 * a new T_dm, attaches the page to its handlers, and only then runs DataModuleCreate. Registry
 * helpers read and write the settings key in either hive directly.
 */
#pragma once

#include "components/i18n/LanguageDispatcher.h"
#include "components/tray/TrayView.h"
#include "counter_app/core/OptionsWindowView.h"
#include "counter_app/core/T_dm.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/core/settings/SettingsHandlers.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSystemInfo.h"
#include "platform/fake/MemoryAutostartEntries.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/registry/RegistryHive.h"
#include "tests/counter/doubles/MonitorDoubles.h"

#include <QTemporaryDir>

#include <memory>

// The windows, the tray, the error log and the machine around the data module, for
// tests that drive T_dm as the program does.
namespace kv::test {

// Records what the module shows and where it puts the window. Fixed sizes keep positions
// predictable: right-aligned in the work area means x = 1920 - 410 = 1510.
class FakeStatusWindow final : public StatusWindowView {
public:
    void showReadouts(const StatusReadouts& r) override { readouts = r; }
    void SetSummaryText(const QString& text) override { summary = text; }
    void SetDisplaysActive(bool on, bool alarmShown) override {
        displaysActive = on;
        alarm = alarmShown;
    }
    // Counts temporary showings and also marks the window as ever shown, as showWindow does.
    void ShowTemporarily() override {
        ++shownTemporarily;
        everShown = true;
    }
    void showWindow() override { showing = everShown = true; }
    void hideWindow() override { showing = false; }
    bool isShowing() const override { return showing; }
    // True once shown by either call, or while showing even if a test cleared everShown.
    bool hasBeenShown() const override { return everShown || showing; }
    QPoint position() const override { return topLeft; }
    void setPosition(const QPoint& p) override { topLeft = p; }
    int width() const override { return 410; }
    int workAreaWidth() const override { return 1920; }
    // Calls are counted so a test can tell that translucency was applied even when the values did
    // not change.
    void setTranslucency(bool blend, int value) override {
        alphaBlend = blend;
        alpha = value;
        ++translucencyCalls;
    }

    StatusReadouts readouts;
    QString summary;
    bool displaysActive = true;
    bool alarm = false;
    int shownTemporarily = 0;
    bool showing = false;
    bool everShown = false;
    QPoint topLeft{0, 0};
    bool alphaBlend = false;
    int alpha = 255;
    int translucencyCalls = 0;
};

// Records the volume page and interface name. showStoredSessions ignores the store and keeps only
// the formatter it was given.
class FakeOptionsWindow final : public OptionsWindowView {
public:
    void showVolumePage(const VolumePageReadouts& r) override { page = r; }
    void SetDisplaysActive(bool on, bool alarmShown) override {
        displaysActive = on;
        alarm = alarmShown;
    }
    void setInterfaceName(const QString& text) override { interfaceName = text; }
    bool isShowing() const override { return showing; }
    void showStoredSessions(SessionStore&, const ByteFormatter& bytes) override { storedSessionsBytes = bytes; }

    VolumePageReadouts page;
    ByteFormatter storedSessionsBytes;
    bool displaysActive = true;
    bool alarm = false;
    QString interfaceName;
    bool showing = false;
};

class FakeTray final : public TrayView {
public:
    void setHint(const QString& text) override { hint = text; }
    // Visibility is a field set by tests; setHint leaves it as it is.
    bool hintVisible() const override { return visible; }
    QString hint;
    bool visible = true;
};

class RecordingLog final : public ErrorLog {
public:
    void LogError(const QString& message) override { lines.append(message); }
    QStringList lines;
};

// The settings page as its widgets behave: each starts at its design value, keeps its
// range, and runs its handler only when a check box, spin edit or the track bar really
// changes. Text put into the number edits and the language selection run nothing.
class FakeSettingsPage final : public SettingsControls {
public:
    // Must run before any setter changes a value, since those setters call through m_handlers,
    // which is null until attached.
    void attach(SettingsHandlers* handlers) { m_handlers = handlers; }

    void setMonthLimitChecked(bool on) override {
        if (change(monthLimitChecked, on))
            m_handlers->chboxMonthLimitClick(on);
    }
    void setMonthLimitEnabled(bool on) override { monthLimitEnabled = on; }
    // Keeps at most five characters, as an edit limited to length five would, so "123456" becomes
    // "12345".
    void setMonthLimitText(const QString& text) override { monthLimitText = text.left(5); }
    void setMonthLimitEditEnabled(bool on) override { monthLimitEditEnabled = on; }
    void setAlertLimitChecked(bool on) override {
        if (change(alertLimitChecked, on))
            m_handlers->chboxAlertLimitClick(on);
    }
    void setAlertLimitText(const QString& text) override { alertLimitText = text.left(5); }
    void setAlertLimitEnabled(bool on) override { alertLimitEnabled = on; }
    void setAutoStartChecked(bool on) override {
        if (change(autoStartChecked, on))
            m_handlers->chboxAutoStartClick(on);
    }
    void setAutoStartEnabled(bool on) override { autoStartEnabled = on; }
    void setLanguageIndex(int index) override { languageIndex = index; }
    void setExtendedStatusChecked(bool on) override {
        // The handler also gets optionsWindowVisible, a field the test sets to say whether the
        // options window is open.
        if (change(extendedStatusChecked, on))
            m_handlers->chboxExtendedStatusClick(on, optionsWindowVisible);
    }
    void setTransparencyEnabled(bool on) override { transparencyEnabled = on; }
    void setTransparencyChecked(bool on) override {
        if (change(transparencyChecked, on))
            m_handlers->chboxTransparencyClick(on);
    }
    void setTransparencyLevel(int position) override {
        // The position is clamped before comparing. A value past OpacityMax while the level
        // already sits at the maximum changes nothing and runs no handler. The handler sees the
        // clamped value.
        if (change(transparencyLevel, qBound(SettingsRanges::OpacityMin, position, SettingsRanges::OpacityMax)))
            m_handlers->trackbarTransparencyChange(transparencyLevel);
    }
    void setAutoViewTime(int minutes) override {
        // Clamped to the minutes range the same way, so an out-of-range entry reaches the handler
        // as the nearest bound.
        if (change(autoViewTime, qBound(SettingsRanges::MinutesMin, minutes, SettingsRanges::MinutesMax)))
            m_handlers->editAutoViewTimeChange(autoViewTime);
    }
    void setAutoViewChecked(bool on) override {
        if (change(autoViewChecked, on))
            m_handlers->chboxAutoViewClick(on);
    }
    void setAlertOnlineChecked(bool on) override {
        if (change(alertOnlineChecked, on))
            m_handlers->chboxAlertOnlineClick(on);
    }
    void setAlertOnlineTime(int minutes) override {
        if (change(alertOnlineTime, qBound(SettingsRanges::MinutesMin, minutes, SettingsRanges::MinutesMax)))
            m_handlers->editAlertOnlineTimeChange(alertOnlineTime);
    }
    void setInterfaceChangeEnabled(bool on) override { interfaceChangeEnabled = on; }

    // Design values of the widgets. A setter given the same value runs no handler, so a module
    // that loads these defaults triggers nothing.
    bool monthLimitChecked = false;
    bool monthLimitEnabled = true;
    QString monthLimitText = QStringLiteral("500");
    bool monthLimitEditEnabled = true;
    bool alertLimitChecked = false;
    QString alertLimitText = QStringLiteral("300");
    bool alertLimitEnabled = true;
    bool autoStartChecked = false;
    bool autoStartEnabled = true;
    int languageIndex = 0;
    bool extendedStatusChecked = false;
    bool transparencyEnabled = true;
    bool transparencyChecked = false;
    int transparencyLevel = 255;
    int autoViewTime = 15;
    bool autoViewChecked = false;
    bool alertOnlineChecked = false;
    int alertOnlineTime = 60;
    bool interfaceChangeEnabled = true;
    bool optionsWindowVisible = false;

private:
    // Stores the value and returns true only when it differs from the current one.
    template <typename T> static bool change(T& field, T value) {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    SettingsHandlers* m_handlers = nullptr;
};

// Four languages, each with one translation file. The scene activates index 1, the second entry.
inline QList<LanguageDispatcher::Language> dataModuleLanguages() {
    return {{QStringLiteral("Deutsch"), {QStringLiteral(":/i18n/brimlet_dm_de.qm")}},
            {QStringLiteral("Englisch"), {QStringLiteral(":/i18n/brimlet_dm_en.qm")}},
            {QStringLiteral("Französisch"), {QStringLiteral(":/i18n/brimlet_dm_fr.qm")}},
            {QStringLiteral("Italienisch"), {QStringLiteral(":/i18n/brimlet_dm_it.qm")}}};
}

// The data module on a fake machine (an XP-class system), its database in a temporary
// folder, with the windows it drives. The machine and the hives outlive the module, so a
// test can quit and start again.
struct DataModuleScene {
    // The fake folders are rooted here, so files the module writes live in this temporary folder
    // and vanish with the scene.
    QTemporaryDir dir;
    fake::FakePlatform fake;
    Journal journal;
    RecordingAlerts alerts{journal};
    RecordingLog log;
    LanguageDispatcher language{dataModuleLanguages()};
    // Held by pointer so start() can replace them. dm refers to the four windows and must be
    // destroyed first. Reverse declaration order already does this, and the destructor also resets
    // it explicitly.
    std::unique_ptr<FakeStatusWindow> status;
    std::unique_ptr<FakeOptionsWindow> options;
    std::unique_ptr<FakeTray> tray;
    std::unique_ptr<FakeSettingsPage> page;
    std::unique_ptr<T_dm> dm;

    // Both the description of the fake interface row and the name connect() passes to
    // SetMonitorConnection, so the two match.
    static inline const QString adapter = QStringLiteral("Test Ethernet Adapter");
    static inline const QString programPath = QStringLiteral("/opt/Solwen/Solwen brimlet/brimlet");

    DataModuleScene() {
        fake.folders().setRoot(dir.path());
        fake.folders().setProgramPath(programPath);
        // Windows NT 5.1 unless a test calls setVersion again before start().
        setVersion(platform::OsVersionRecord::WinNT, 5, 1);
        language.setActiveLanguage(1);
    }
    ~DataModuleScene() { dm.reset(); }

    void setVersion(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor) {
        platform::OsVersionRecord r;
        // Marked valid so the version in the record is the one the module reads.
        r.valid = true;
        r.platformId = platformId;
        r.major = major;
        r.minor = minor;
        fake.system().setRecord(r);
    }

    // The program's start: fresh windows, then the module's creation.
    void start(bool machineSettingsWritable = true) {
        // The old module goes before the windows it refers to are replaced.
        dm.reset();
        status = std::make_unique<FakeStatusWindow>();
        options = std::make_unique<FakeOptionsWindow>();
        tray = std::make_unique<FakeTray>();
        page = std::make_unique<FakeSettingsPage>();
        dm = std::make_unique<T_dm>(fake.platform(), *status, *options, *tray, *page, alerts, log, language,
                                    machineSettingsWritable);
        // Attached before creation, so any page setter that creation calls reaches the new
        // module's handlers rather than a null pointer.
        page->attach(&dm->settingsHandlers());
        dm->DataModuleCreate();
    }

    // --- the registry -------------------------------------------------------------------
    static QStringList keyPath() { return *platform::RegistryHive::splitPath(T_dm::SettingsKey); }
    // Creates the key and any missing parents. findKey below never creates one and gives null when
    // the key is absent.
    platform::RegistryKey& key(platform::Hive hive) { return fake.registry().hive(hive).createKey(keyPath()); }
    const platform::RegistryKey* findKey(platform::Hive hive) { return fake.registry().hive(hive).findKey(keyPath()); }
    void set(platform::Hive hive, const QString& name, const platform::RegistryValue& value) {
        key(hive).setValue(name, value);
    }
    void setInt(platform::Hive hive, const QString& name, qint32 value) {
        set(hive, name, platform::RegistryValue::fromDWord(quint32(value)));
    }
    // A value as stored, or none.
    std::optional<platform::RegistryValue> stored(platform::Hive hive, const QString& name) {
        const platform::RegistryKey* k = findKey(hive);
        const platform::RegistryValue* v = k != nullptr ? k->value(name) : nullptr;
        return v != nullptr ? std::optional(*v) : std::nullopt;
    }
    std::optional<qint32> storedInt(platform::Hive hive, const QString& name) {
        const auto v = stored(hive, name);
        // Only DWORD values convert back, and 0xFFFFFFFF reads as -1. A value of any other type
        // gives none, like a missing one.
        return v && v->type() == platform::RegistryValueType::DWord ? std::optional(qint32(v->dword())) : std::nullopt;
    }
    // Whether a save wrote the per-user values since forgetSaved().
    void forgetSaved() { fake.registry().hive(platform::Hive::CurrentUser).removeKey(keyPath()); }
    // True when the per-user key exists with at least one value. forgetSaved removes the whole
    // key, so this stays false until the next write.
    bool saved() {
        const platform::RegistryKey* k = findKey(platform::Hive::CurrentUser);
        return k != nullptr && !k->values().empty();
    }
    // The machine-wide Run entry under the module's autostart name, as the fake autostart store
    // holds it.
    Result<QString> runValue() {
        return fake.autostart().commandLine(platform::Hive::LocalMachine, platform::AutostartEntries::Kind::Run,
                                            T_dm::AutostartValueName);
    }

    // --- the monitored connection -------------------------------------------------------
    // Monitors the LAN adapter and takes it up with one tick; the counter then holds the
    // given totals and the given octets of this second.
    TConnection& connect(qint64 in, qint64 out, quint32 inDelta = 0, quint32 outDelta = 0) {
        // One operational Ethernet row at index 2, 100 Mbit/s, described as the adapter. It
        // replaces any rows a test set earlier.
        platform::InterfaceRow row;
        row.index = 2;
        row.type = platform::InterfaceRow::EthernetCsmacd;
        row.speed = 100000000;
        row.operStatus = platform::InterfaceRow::Operational;
        row.description = adapter;
        fake.interfaces().rows = {row};
        // The LAN type is set before the connection is chosen, so the adapter is looked up among
        // LAN interfaces.
        dm->settings().FMonitorConnectionType = MonitorSettings::Lan;
        dm->SetMonitorConnection(adapter);
        // The clock moves one second before the tick, so the tick sees time pass.
        fake.clock().advanceSecs(1);
        dm->timerMainTimer();
        // The tick is expected to have taken the adapter up; the pointer is not checked. The
        // counters are overwritten after the tick, so its own reading does not replace them.
        TConnection& current = *dm->engine().currentConnection();
        current.InTotal = in;
        current.OutTotal = out;
        current.InDelta = inDelta;
        current.OutDelta = outDelta;
        return current;
    }
};

} // namespace kv::test
