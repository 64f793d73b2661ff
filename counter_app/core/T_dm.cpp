#include "counter_app/core/T_dm.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/OptionsWindowView.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/outputs/AlertChannel.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/outputs/InterfaceLabel.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "platform/Platform.h"

namespace kv {

namespace {
// The store's alerts as the module's messages name them.
const char* databaseMessageId(SessionStore::Alert alert) {
    switch (alert) {
    case SessionStore::Alert::Damaged:
        return "IDS_0";
    case SessionStore::Alert::NotRepaired:
        return "IDS_1";
    case SessionStore::Alert::Unusable:
        break;
    }
    return "IDS_3";
}
} // namespace

const QString T_dm::SettingsKey = QStringLiteral("Software\\Solwen\\Solwen brimlet");
const QString T_dm::AutostartValueName = QStringLiteral("start_Solwen brimlet");

// The options window's label of the monitored connection, as the connection list fills it.
class T_dm::InterfaceLabelView final : public InterfaceLabel {
public:
    explicit InterfaceLabelView(OptionsWindowView& options)
        : m_options(options) {}
    void setInterfaceText(const QString& text) override { m_options.setInterfaceName(text); }

private:
    OptionsWindowView& m_options;
};

T_dm::T_dm(platform::Platform& platform, StatusWindowView& status, OptionsWindowView& options, TrayView& tray,
           SettingsControls& controls, AlertChannel& alerts, ErrorLog& log, LanguageDispatcher& language,
           bool machineSettingsWritable, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_status(status)
    , m_options(options)
    , m_tray(tray)
    , m_controls(controls)
    , m_alerts(alerts)
    , m_log(log)
    , m_language(language)
    , m_machineSettingsWritable(machineSettingsWritable)
    , m_versionClasses(VersionClasses::of(platform.system()))
    , m_store(platform, log, m_versionClasses.osVersionClass)
    , m_engine(platform, *this, *this, alerts)
    , m_interfaceLabel(std::make_unique<InterfaceLabelView>(options))
    , m_handlers(m_engine, m_timerAutoView, controls, status, language, [this] { SaveSettings(); }) {
    m_engine.osVersionClass = m_versionClasses.osVersionClass;
    // The tick is the module's: the monitoring, then the journal of the running block.
    disconnect(&m_engine.timerMain(), &QTimer::timeout, &m_engine, &MonitorEngine::timerMainTimer);
    connect(&m_engine.timerMain(), &QTimer::timeout, this, &T_dm::timerMainTimer);
    connect(&m_store, &SessionStore::databaseAlert, this, &T_dm::sendDatabaseAlert);
    // Interval and switch come from the settings page's handlers.
    connect(&m_timerAutoView, &QTimer::timeout, this, &T_dm::timerAutoViewTimer);
    connect(&m_language, &LanguageDispatcher::languageChanged, this, &T_dm::siLangChangeLanguage);
}

T_dm::~T_dm() = default;

void T_dm::DataModuleCreate() {
    // 1. The list of connections to choose from.
    m_connectionList = std::make_unique<ConnectionList>(m_platform, m_log, m_versionClasses.osVersionClass,
                                                        m_versionClasses.windowsVersionClass);
    // 2. Alerts carry the program's icon and go to the message centre when it runs.
    m_alerts.setPicture(QStringLiteral("MAINICON"));
    m_alerts.setServername(QStringLiteral("Solwen_messagecenter"));
    // 3. Alert header and byte units.
    siLangChangeLanguage();
    // 4. The database: restored, verified, repaired or created.
    m_store.OpenStore();
    // 5. The running state.
    FLoadingSettings = false;
    m_engine.FMaxBPS = 1;
    m_engine.rearmAlerts(MonitorEngine::AlertGroup::OnlineTime);
    // 6. The week and month sums.
    m_store.CalculateSums();
    // 7. The numbering goes on from the last stored block; the first block of this run.
    m_store.ContinueNumbering();
    NewSessionBlock();
    // 8. Nothing is connected yet.
    SetDisplaysActive(false);
    // 9. The LAN adapters and the dial-up entries.
    m_connectionList->GetConnectionsList(ConnectionList::LanAndDialUp);
    // 10. The settings, which also fill the settings page and place the status window.
    LoadSettings();
    // 11. The report page over the table, fully expanded on its newest block.
    m_options.showStoredSessions(m_store, m_texts.bytes);
}

void T_dm::WriteSessionBlock(const RunningTotals& totals) {
    m_store.WriteSessionBlock(totals);
    m_options.showStoredSessions(m_store, m_texts.bytes);
}

void T_dm::timerMainTimer() {
    m_engine.timerMainTimer();
    m_store.keepRunningBlock(m_engine.runningTotals());
}

void T_dm::ShowInterfaceName() {
    if (m_connectionList)
        m_connectionList->ShowInterfaceName(m_engine.monitorConnectionName(), settings().FMonitorConnectionType,
                                            *m_interfaceLabel);
}

bool T_dm::statusWindowVisible() const {
    return m_status.isShowing();
}

QString T_dm::message(const char* id) const {
    QByteArray key("T_dm.");
    key += id;
    return kv::tr(key.constData());
}

void T_dm::sendDatabaseAlert(SessionStore::Alert alert) {
    m_engine.SendAlert(message(databaseMessageId(alert)), QString(), true);
}

void T_dm::siLangChangeLanguage() {
    m_texts = CounterTexts::forLanguage(m_language.activeLanguage());
    m_engine.setAlertTexts({m_texts.alertHeader, message("IDS_55"), message("IDS_56"), message("IDS_57"),
                            message("IDS_58"), m_texts.bytes});
}

void T_dm::logError(const QString& where, const QString& message) {
    m_log.LogError(QStringLiteral("[T_dm.") + where + QStringLiteral("] ") + message);
}

} // namespace kv
