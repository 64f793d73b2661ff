// The data module's settings: loaded once at start from both registry hives, saved after
// every change. Machine-wide values say what is monitored and what the monthly allowance
// is; an ordinary user reads them but only an administrator's process writes them. Which
// values there are, with their names, types, defaults and ranges, is the settings table's.
#include "counter_app/core/T_dm.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/monitor/ConnectionNames.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/core/settings/SettingsReader.h"
#include "counter_app/core/settings/SettingsTable.h"
#include "counter_app/core/settings/StoredConnectionType.h"
#include "counter_app/core/settings/StoredSettings.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/RegistryStore.h"
#include "platform/registry/Registry.h"

#include <QList>

#include <algorithm>

namespace kv {

namespace {

using platform::Hive;
using platform::NamedValue;
using platform::Registry;

const QString runKey = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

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

// The stored settings as the running program holds them: the status window's place is the
// caller's to add.
StoredSettings running(const MonitorEngine& engine) {
    StoredSettings stored;
    static_cast<MonitorSettings&>(stored) = engine.settings;
    stored.monitorConnectionName = engine.monitorConnectionName();
    stored.connectionType = engine.settings.FMonitorConnectionType;
    stored.maxBps = engine.FMaxBPS;
    return stored;
}

bool isConnectionValue(const NamedValue& value) {
    return value.name == QLatin1StringView("MonitorConnectionName") ||
           value.name == QLatin1StringView("MonitorConnectionType");
}

} // namespace

// Only a stored name that is the description of one adapter tells which adapter was chosen.
// One that fits several (the model name alone, as earlier versions stored it, on a machine with
// two adapters of that model) or fits an adapter only by its model counts none of them, as a
// name that fits no adapter: the log names them, so that an administrator chooses again.
void T_dm::logUnclearConnection() {
    if (!m_connectionList || settings().FMonitorConnectionType != MonitorSettings::Lan)
        return;
    const QString& name = m_engine.monitorConnectionName();
    const QStringList fitting = m_connectionList->adaptersFitting(name);
    const auto chosen = std::count_if(fitting.begin(), fitting.end(), [&name](const QString& device) {
        return ConnectionNames::sameName(device, name);
    });
    if (fitting.isEmpty() || chosen == 1)
        return;
    logError(QStringLiteral("LoadSettings"),
             QStringLiteral("The monitored connection \"%1\" is not the description of one adapter; it fits \"%2\". "
                            "None of them is counted until a connection is chosen again")
                 .arg(name, fitting.join(QStringLiteral("\", \""))));
}

void T_dm::LoadSettings() {
    // Nothing may be saved before every setting is back, whatever happens on the way.
    FLoadingSettings = true;
    struct LoadingGuard {
        bool& flag;
        ~LoadingGuard() { flag = false; }
    } guard{FLoadingSettings};

    // The 95 family draws no translucent windows: the stored level stays as it is.
    const SettingsLoadContext context{!m_versionClasses.osVersionClass.isNinetyFiveFamily()};

    // What an absent value leaves: the running values, and the status window at the top
    // right of the work area.
    StoredSettings loaded = running(m_engine);
    loaded.statusLeft = m_status.workAreaWidth() - m_status.width();
    {
        Registry machine(m_platform, Hive::LocalMachine);
        const SettingsReader values(machine, SettingsReader::opened(machine.openKeyReadOnly(SettingsKey), m_log),
                                    m_log);
        settingsTable::load(Hive::LocalMachine, values, loaded, context);
    }
    // A type that monitors nothing leaves the connection not configured, as the start takes it.
    m_unknownConnectionType = !StoredConnectionType::known(loaded.connectionType);
    if (m_unknownConnectionType) {
        logError(QStringLiteral("LoadSettings"), StoredConnectionType::notConfiguredMessage(loaded.connectionType));
        loaded.monitorConnectionName.clear();
    } else {
        loaded.FMonitorConnectionType = quint8(loaded.connectionType);
    }
    {
        Registry user(m_platform, Hive::CurrentUser);
        Result<void> userKey = user.openKey(SettingsKey, true);
        if (!userKey) {
            m_log.LogError(QStringLiteral("[T_dm.LoadSettings] ") + userKey.error().message);
            userKey = user.openKeyReadOnly(SettingsKey);
        }
        const SettingsReader values(user, SettingsReader::opened(userKey, m_log), m_log);
        settingsTable::load(Hive::CurrentUser, values, loaded, context);
    }

    MonitorSettings& s = settings();
    s = static_cast<const MonitorSettings&>(loaded);
    m_engine.SetMonitorConnection(loaded.monitorConnectionName);
    ShowInterfaceName();
    logUnclearConnection();

    {
        // The page shows what was loaded; its handlers would only store it again.
        const SettingsHandlers::QuietScope quiet(m_handlers);
        m_controls.setMonthLimitChecked(s.FDownloadMonth);
        m_controls.setMonthLimitEnabled(m_machineSettingsWritable);
        m_controls.setMonthLimitText(QString::number(s.FDownloadMonthVolume));
        m_controls.setMonthLimitEditEnabled(m_machineSettingsWritable);

        m_controls.setAlertLimitChecked(s.FAlertLimit);
        m_controls.setAlertLimitText(QString::number(s.FAlertLimitVolume));
        m_controls.setAlertLimitEnabled(s.FDownloadMonth && m_machineSettingsWritable);

        m_controls.setAutoStartChecked(s.FAutostart);
        m_controls.setAutoStartEnabled(m_machineSettingsWritable);

        // Only the selection: the stored language is switched on when the options window
        // prepares itself.
        m_controls.setLanguageIndex(s.FLanguage - 1);
        m_controls.setExtendedStatusChecked(s.FExtendedStatuswindow);
        if (context.translucencyAvailable) {
            m_controls.setTransparencyChecked(s.FTransparency);
            m_controls.setTransparencyLevel(s.FTransparencyLevel);
        } else {
            m_controls.setTransparencyEnabled(false);
        }
        m_controls.setAutoViewTime(s.FAutoviewStatuswindowTime);
        m_controls.setAutoViewChecked(s.FAutoviewStatuswindow);
        m_controls.setAlertOnlineChecked(s.FAlertOnline);
        m_controls.setAlertOnlineTime(s.FAlertOnlinetime);
    }
    if (context.translucencyAvailable)
        m_status.setTranslucency(s.FTransparency, s.FTransparencyLevel);
    m_handlers.applyAutoView();

    m_status.setPosition(QPoint(loaded.statusLeft, loaded.statusTop));
    m_engine.FMaxBPS = loaded.maxBps;
    // Also what the start's write probe put right before the log was there.
    logRegistryRepairs(QStringLiteral("LoadSettings"));
}

void T_dm::SaveSettings() {
    if (FLoadingSettings)
        return;
    // Whether the status window shows, and where, as at this moment. A window that has not
    // shown yet (the session ended before the start came to show it) keeps what was stored.
    StoredSettings current = running(m_engine);
    if (m_status.hasBeenShown())
        current.FStatuswindowVisible = m_status.isShowing();
    const QPoint position = m_status.position();
    current.statusLeft = position.x();
    current.statusTop = position.y();
    platform::RegistryStore& store = m_platform.registry();

    if (m_machineSettingsWritable) {
        QList<NamedValue> machineValues = settingsTable::toSave(Hive::LocalMachine, current);
        // Until someone chooses a connection, the one stored with a type that monitors nothing
        // stays as it was stored: nothing of it is written back altered.
        if (m_unknownConnectionType && m_engine.monitorConnectionName().isEmpty())
            machineValues.removeIf(isConnectionValue);
        if (Result<void> written = writeAll(store, Hive::LocalMachine, SettingsKey, machineValues); !written)
            logError(QStringLiteral("SaveSettings"), written.error().message);

        // The start with the session: the executable's full path in double quotes.
        Registry run(m_platform, Hive::LocalMachine);
        Result<void> autostart = run.openKey(runKey, true);
        if (autostart) {
            if (current.FAutostart) {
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

    if (Result<void> written =
            writeAll(store, Hive::CurrentUser, SettingsKey, settingsTable::toSave(Hive::CurrentUser, current));
        !written)
        logError(QStringLiteral("SaveSettings"), written.error().message);
    logRegistryRepairs(QStringLiteral("SaveSettings"));
}

void T_dm::logRegistryRepairs(const QString& where) {
    for (const QString& repair : m_platform.registry().takeRepairs())
        logError(where, repair);
}

} // namespace kv
