// The data module's settings: loaded once at start from both registry hives, saved after
// every change. Machine-wide values say what is monitored and what the monthly allowance
// is; an ordinary user reads them but only an administrator's process writes them.
#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/core/StatusWindowView.h"
#include "counter_app/core/T_dm.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

#include <QList>

#include <optional>

namespace kv {

namespace {

using platform::Hive;
using platform::NamedValue;
using platform::Registry;
using platform::RegistryValue;

const QString runKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// The values of one open key as the load reads them: a value that is missing, or kept
// with another type than the setting has (a hand edit), counts as absent, so its default
// applies; the second case is logged.
class SettingsReader final {
public:
    SettingsReader(const Registry& registry, bool open, ErrorLog& log)
        : m_registry(registry)
        , m_open(open)
        , m_log(log) {}

    std::optional<qint32> integer(const QString& name) const { return take(m_registry.readInteger(name)); }
    std::optional<bool> boolean(const QString& name) const { return take(m_registry.readBool(name)); }
    std::optional<QString> string(const QString& name) const { return take(m_registry.readString(name)); }

private:
    template <typename T> std::optional<T> take(Result<T> read) const {
        if (!m_open)
            return std::nullopt;
        if (read)
            return std::move(*read);
        if (read.error().code != Error::Code::NotFound)
            m_log.LogError(QStringLiteral("[T_dm.LoadSettings] ") + read.error().message);
        return std::nullopt;
    }

    const Registry& m_registry;
    const bool m_open;
    ErrorLog& m_log;
};

// Whether opening the key worked; a key that is not there is no error worth a line.
bool opened(const Result<void>& open, ErrorLog& log) {
    if (!open && open.error().code != Error::Code::NotFound)
        log.LogError(QStringLiteral("[T_dm.LoadSettings] ") + open.error().message);
    return open.ok();
}

// The registry's 32-bit integers: the megabyte values are kept by their low 32 bits.
RegistryValue dword(qint64 value) {
    return RegistryValue::fromDWord(quint32(quint64(value)));
}
RegistryValue boolean(bool value) {
    return RegistryValue::fromDWord(value ? 1 : 0);
}

// Every value of one hive's settings key in one step, so that no process ever reads half
// of a save, and so that a save costs one replacement of the hive file.
Result<void> writeAll(platform::RegistryStore& store, Hive hive, const QString& keyPath,
                      const QList<NamedValue>& values) {
    const Result<QStringList> path = platform::RegistryHive::splitPath(keyPath);
    if (!path)
        return path.error();
    return store.modify(hive, [&](platform::RegistryHive& content) -> Result<void> {
        platform::RegistryKey& key = content.createKey(*path);
        for (const NamedValue& value : values)
            key.setValue(value.name, value.value);
        return {};
    });
}

} // namespace

void T_dm::LoadSettings() {
    // Setting the controls runs their handlers, which save; nothing may be saved before
    // every setting is back, whatever happens on the way.
    FLoadingSettings = true;
    struct LoadingGuard {
        bool& flag;
        ~LoadingGuard() { flag = false; }
    } guard{FLoadingSettings};
    MonitorSettings& s = settings();

    {
        Registry machine(m_platform, Hive::LocalMachine);
        const SettingsReader values(machine, opened(machine.openKeyReadOnly(SettingsKey), m_log), m_log);

        s.FLanguage = quint8(values.integer(QStringLiteral("Language")).value_or(1));
        m_engine.SetMonitorConnection(values.string(QStringLiteral("MonitorConnectionName")).value_or(QString()));
        if (const std::optional<qint32> type = values.integer(QStringLiteral("MonitorConnectionType")))
            s.FMonitorConnectionType = quint8(*type);
        ShowInterfaceName();

        s.FDownloadMonth = values.boolean(QStringLiteral("Download Month")).value_or(false);
        s.FDownloadMonthVolume = values.integer(QStringLiteral("Download Month Volume")).value_or(0);
        m_controls.setMonthLimitChecked(s.FDownloadMonth);
        m_controls.setMonthLimitEnabled(m_machineSettingsWritable);
        m_controls.setMonthLimitText(QString::number(s.FDownloadMonthVolume));
        m_controls.setMonthLimitEditEnabled(m_machineSettingsWritable);

        s.FAlertLimit = values.boolean(QStringLiteral("Alert Limit")).value_or(false);
        s.FAlertLimitVolume = values.integer(QStringLiteral("Alert Limit Volume")).value_or(0);
        m_controls.setAlertLimitChecked(s.FAlertLimit);
        m_controls.setAlertLimitText(QString::number(s.FAlertLimitVolume));
        m_controls.setAlertLimitEnabled(s.FDownloadMonth);
        if (!m_machineSettingsWritable)
            m_controls.setAlertLimitEnabled(false);

        s.FAutostart = values.boolean(QStringLiteral("Autostart")).value_or(true);
        m_controls.setAutoStartChecked(s.FAutostart);
        m_controls.setAutoStartEnabled(m_machineSettingsWritable);
    }

    Registry user(m_platform, Hive::CurrentUser);
    Result<void> userKey = user.openKey(SettingsKey, true);
    if (!userKey) {
        m_log.LogError(QStringLiteral("[T_dm.LoadSettings] ") + userKey.error().message);
        userKey = user.openKeyReadOnly(SettingsKey);
    }
    const SettingsReader values(user, opened(userKey, m_log), m_log);

    if (const std::optional<qint32> language = values.integer(QStringLiteral("Language")))
        s.FLanguage = quint8(*language);
    if (s.FLanguage == 0 || s.FLanguage > LanguageCount)
        s.FLanguage = 1;
    // Only the selection: the stored language is switched on when the options window
    // prepares itself.
    m_controls.setLanguageIndex(s.FLanguage - 1);

    s.FExtendedStatuswindow = values.boolean(QStringLiteral("Extended Statuswindow")).value_or(true);
    m_controls.setExtendedStatusChecked(s.FExtendedStatuswindow);

    s.FTransparency = values.boolean(QStringLiteral("Transparency")).value_or(false);
    s.FTransparencyLevel = quint8(values.integer(QStringLiteral("Transparency Level")).value_or(200));
    const std::uint8_t osClass = OSVersionClass();
    if (osClass >= 1 && osClass <= 3) {
        // The 95 family draws no translucent windows: the stored level stays as it is.
        m_controls.setTransparencyEnabled(false);
    } else {
        m_controls.setTransparencyChecked(s.FTransparency);
        // The track bar clamps the level to its range, and its handler stores what it shows.
        m_controls.setTransparencyLevel(s.FTransparencyLevel);
        m_status.setTranslucency(s.FTransparency, s.FTransparencyLevel);
    }

    // The minutes before the switch, so the switch's handler starts the timer with them;
    // the spin edits keep the minutes within their range.
    s.FAutoviewStatuswindow = values.boolean(QStringLiteral("Autoview Statuswindow")).value_or(false);
    s.FAutoviewStatuswindowTime = values.integer(QStringLiteral("Autoview Statuswindow Time")).value_or(15);
    m_controls.setAutoViewTime(s.FAutoviewStatuswindowTime);
    m_controls.setAutoViewChecked(s.FAutoviewStatuswindow);

    s.FAlertOnline = values.boolean(QStringLiteral("Alert Online")).value_or(false);
    s.FAlertOnlinetime = values.integer(QStringLiteral("Alert Onlinetime")).value_or(30);
    m_controls.setAlertOnlineChecked(s.FAlertOnline);
    m_controls.setAlertOnlineTime(s.FAlertOnlinetime);

    s.FStatuswindowVisible = values.boolean(QStringLiteral("Statuswindow Visible")).value_or(true);

    // By default at the top right of the work area.
    const int left = values.integer(QStringLiteral("Statuswindowposition Left"))
                         .value_or(m_status.workAreaWidth() - m_status.width());
    const int top = values.integer(QStringLiteral("Statuswindowposition Top")).value_or(1);
    m_status.setPosition(QPoint(left, top));

    // The gauge divides by the highest bit rate: it is never below 1.
    m_engine.FMaxBPS = quint32(values.integer(QStringLiteral("Maximum BPS")).value_or(1));
    if (m_engine.FMaxBPS == 0)
        m_engine.FMaxBPS = 1;

    SetSummaryType(quint8(values.integer(QStringLiteral("SummaryType")).value_or(0)));
}

void T_dm::SaveSettings() {
    if (FLoadingSettings)
        return;
    const MonitorSettings& s = settings();
    platform::RegistryStore& store = m_platform.registry();

    if (m_machineSettingsWritable) {
        const QList<NamedValue> machine = {
            {QStringLiteral("Autostart"), boolean(s.FAutostart)},
            {QStringLiteral("MonitorConnectionName"), RegistryValue::fromString(m_engine.monitorConnectionName())},
            {QStringLiteral("MonitorConnectionType"), dword(s.FMonitorConnectionType)},
            {QStringLiteral("Download Month"), boolean(s.FDownloadMonth)},
            {QStringLiteral("Download Month Volume"), dword(s.FDownloadMonthVolume)},
            {QStringLiteral("Alert Limit"), boolean(s.FAlertLimit)},
            {QStringLiteral("Alert Limit Volume"), dword(s.FAlertLimitVolume)},
        };
        if (Result<void> written = writeAll(store, Hive::LocalMachine, SettingsKey, machine); !written)
            logError(QStringLiteral("SaveSettings"), written.error().message);

        // The start with the session: the executable's full path in double quotes.
        Registry run(m_platform, Hive::LocalMachine);
        Result<void> autostart = run.openKey(runKey, true);
        if (autostart) {
            if (s.FAutostart) {
                autostart = run.writeString(AutostartValueName,
                                            QLatin1Char('"') + m_platform.folders().programPath() + QLatin1Char('"'));
            } else {
                autostart = run.deleteValue(AutostartValueName);
                if (!autostart && autostart.error().code == Error::Code::NotFound)
                    autostart = {};
            }
        }
        if (!autostart)
            logError(QStringLiteral("SaveSettings"), autostart.error().message);
    }

    const QPoint position = m_status.position();
    const QList<NamedValue> user = {
        {QStringLiteral("Language"), dword(s.FLanguage)},
        {QStringLiteral("Extended Statuswindow"), boolean(s.FExtendedStatuswindow)},
        {QStringLiteral("Transparency"), boolean(s.FTransparency)},
        {QStringLiteral("Transparency Level"), dword(s.FTransparencyLevel)},
        {QStringLiteral("Autoview Statuswindow"), boolean(s.FAutoviewStatuswindow)},
        {QStringLiteral("Autoview Statuswindow Time"), dword(s.FAutoviewStatuswindowTime)},
        {QStringLiteral("Alert Online"), boolean(s.FAlertOnline)},
        {QStringLiteral("Alert Onlinetime"), dword(s.FAlertOnlinetime)},
        {QStringLiteral("Statuswindow Visible"), boolean(m_status.isShowing())},
        {QStringLiteral("Statuswindowposition Left"), dword(position.x())},
        {QStringLiteral("Statuswindowposition Top"), dword(position.y())},
        {QStringLiteral("Maximum BPS"), dword(m_engine.FMaxBPS)},
        {QStringLiteral("SummaryType"), dword(s.FSummaryType)},
    };
    if (Result<void> written = writeAll(store, Hive::CurrentUser, SettingsKey, user); !written)
        logError(QStringLiteral("SaveSettings"), written.error().message);
}

} // namespace kv
