#pragma once

#include "components/osversion/VersionClasses.h"
#include "counter_app/core/SummaryKind.h"
#include "counter_app/core/monitor/MonitorEngine.h"
#include "counter_app/core/monitor/MonitorHost.h"
#include "counter_app/core/monitor/MonitorSettings.h"
#include "counter_app/core/monitor/SessionBlockStore.h"
#include "counter_app/core/outputs/Readouts.h"
#include "counter_app/core/settings/SettingsHandlers.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/text/CounterTexts.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class AlertChannel;
class ConnectionList;
class ErrorLog;
class LanguageDispatcher;
class OptionsWindowView;
class SettingsControls;
class StatusWindowView;
class TrayView;

// The counter's data module: everything the program does besides its windows. It owns
// the monitoring (MonitorEngine, with the settings and the highest bit rate), the session
// store (with the block numbers and the week and month sums), the list of connections to
// choose from and the automatic showing of the status; it composes every read-out, the
// summary line, the tray hint and the status popup, and loads and saves the settings.
// It reaches the windows, the alert sender, the error log and the language only through
// the interfaces it is given, so it runs without any window.
//
// It is the wiring between its parts: the engine hands the store the running block's
// totals through it, it puts the store's alerts and the engine's alerts into the words of
// the active language, and it refreshes the views when the engine says so.
class T_dm final : public QObject, public MonitorHost, public SessionBlockStore {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_dm)

public:
    // The settings' key, in both hives, and the autostart value.
    static const QString SettingsKey;
    static const QString AutostartValueName;

    T_dm(platform::Platform& platform, StatusWindowView& status, OptionsWindowView& options, TrayView& tray,
         SettingsControls& controls, AlertChannel& alerts, ErrorLog& log, LanguageDispatcher& language,
         bool machineSettingsWritable, QObject* parent = nullptr);
    ~T_dm() override;

    // The creation of the module: opens the store, starts the first block, lists the
    // connections and loads the settings. Run once, after the windows exist.
    void DataModuleCreate();

    // --- the tick and the connection ----------------------------------------------------
    // The main timer (1000 ms, stopped until monitoring starts) and its handler: one tick
    // of the monitoring, then the journal of the running block.
    QTimer& timerMain() { return m_engine.timerMain(); }
    void timerMainTimer();
    bool IsConnected() const { return m_engine.IsConnected(); }
    void SetMonitorConnection(const QString& name) { m_engine.SetMonitorConnection(name); }
    bool AlertsActive() const { return m_engine.AlertsActive(); }

    // --- read-outs, summary line, tray hint, popup --------------------------------------
    void UpdateCounterDisplay() override;
    void UpdateSummaryText() override;
    void UpdateOptionsDisplay() override;
    void UpdateTrayHint() override;
    void ShowStatusPopup();
    // The summary line's kind, kept in the settings as the registry stores it.
    SummaryKind summaryKind() const;
    void SetSummaryType(SummaryKind kind);
    void NextSummaryType();
    void SetDisplaysActive(bool on) override;
    // The automatic showing of the status, every set number of minutes.
    QTimer& timerAutoView() { return m_timerAutoView; }
    void timerAutoViewTimer();
    // The module's change of language (also run once while it is created).
    void siLangChangeLanguage();
    // The alert header and the byte units of the active language.
    const CounterTexts& texts() const { return m_texts; }

    // --- settings -----------------------------------------------------------------------
    void LoadSettings();
    // Writes every setting of both hives (the machine-wide ones only where this process
    // may); does nothing while the settings load.
    void SaveSettings();
    bool machineSettingsWritable() const { return m_machineSettingsWritable; }
    bool loadingSettings() const { return FLoadingSettings; }
    MonitorSettings& settings() { return m_engine.settings; }
    const MonitorSettings& settings() const { return m_engine.settings; }
    // What the settings page's controls call.
    SettingsHandlers& settingsHandlers() { return m_handlers; }

    // --- the parts it owns --------------------------------------------------------------
    MonitorEngine& engine() { return m_engine; }
    const MonitorEngine& engine() const { return m_engine; }
    SessionStore& store() { return m_store; }
    const SessionStore& store() const { return m_store; }
    // FConnectionEntries; there from the first step of the module's creation on.
    ConnectionList* connectionList() { return m_connectionList.get(); }

    // --- the running block ---------------------------------------------------------------
    // Stores the running block with what its counter holds, and starts the next one; the
    // main form's end of the session runs these too.
    void WriteSessionBlock() { m_engine.WriteSessionBlock(); }
    void NewSessionBlock() { m_engine.NewSessionBlock(); }

    // --- for the monitoring -------------------------------------------------------------
    void WriteSessionBlock(const RunningTotals& totals) override;
    void NewSessionBlock(const QDateTime& start) override { m_store.NewSessionBlock(start); }
    void CalculateSums() override { m_store.CalculateSums(); }
    qint64 monthSum() const override { return m_store.FMonthSum; }
    void ShowInterfaceName() override;
    bool statusWindowVisible() const override;

    // A message of the data module by its identifier ("IDS_55"), in the active language.
    QString message(const char* id) const;

private:
    class InterfaceLabelView;

    StatusReadouts sessionReadouts() const;
    qint64 sessionBytes() const;
    qint64 usedBytes() const;
    qint64 allowanceBytes() const;
    void sendDatabaseAlert(SessionStore::Alert alert);
    void logError(const QString& where, const QString& message);
    void logUnclearConnection();
    // A hive file that a write found damaged, kept aside and wrote anew: one line each.
    void logRegistryRepairs(const QString& where);

    platform::Platform& m_platform;
    StatusWindowView& m_status;
    OptionsWindowView& m_options;
    TrayView& m_tray;
    SettingsControls& m_controls;
    AlertChannel& m_alerts;
    ErrorLog& m_log;
    LanguageDispatcher& m_language;
    const bool m_machineSettingsWritable;
    // Read once from the platform: the paths that differ between the 95 and the NT family.
    const VersionClasses m_versionClasses;

    SessionStore m_store;
    MonitorEngine m_engine;
    std::unique_ptr<ConnectionList> m_connectionList;
    std::unique_ptr<InterfaceLabelView> m_interfaceLabel;
    QTimer m_timerAutoView;
    SettingsHandlers m_handlers;
    CounterTexts m_texts;
    bool FLoadingSettings = false;
    // The machine-wide connection type read at the load is none that can be monitored.
    bool m_unknownConnectionType = false;
};

} // namespace kv
