#pragma once

#include "platform/SingleInstance.h"
#include "updater_app/core/check/TCheckForUpdate.h"
#include "updater_app/core/check/WeeklyCheck.h"
#include "updater_app/core/config/ServiceAddresses.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;

namespace kv {
class TSendalertinfo;
class TrayIconView;
} // namespace kv

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class MachineStateWriter;
class T_dm;
class TrayConfigLoader;
class TrayWizardHost;

// The tray form. In both modes its creation runs the single-instance check of its
// component oneInstance: a later start hands its command line over and ends, and this
// process answers it (answerCommandLine). It holds the tray's own configuration loader.
// In tray mode it is the program: the tray icon with its menu and hint, the started alert,
// the once-an-hour weekly test and its update alert. The form itself is never seen: its
// height is 0, and the splash on it only times the start.
class T_start final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_start)

public:
    // The name under which the running instance answers later starts of the session.
    static const QString InstanceName;
    // The product name in the texts, and the hint that begins every tray hint.
    static const QString ProductName;
    static const QString HintBase;
    // The title of the message-centre program that may take the alerts over.
    static const QString AlertServerName;

    static constexpr int SplashMs = 2000;
    static constexpr int SplashProgressMs = 200;
    static constexpr int InternetStatusMs = 1000;
    static constexpr int NextUpdateMs = 3600000;

    // Runs the single-instance check with this process's parameters.
    T_start(platform::Platform& platform, const QStringList& parameters, QWidget* parent = nullptr);
    ~T_start() override;

    // Another instance runs: it took the command line (or did not answer) and this process
    // ends at once, without any further step.
    bool anotherInstanceRuns() const { return m_claim != platform::SingleInstance::Claim::First; }
    platform::SingleInstance::Claim claim() const { return m_claim; }

    // The rest of the form's creation, once the machine writes are settled: loads the
    // configuration through the tray's loader (CheckConfig); its result is not used here.
    // `addresses` are the program's one set of service addresses, owned by the data module:
    // what the tray's loader parses goes there, and the weekly test reads and sets them.
    void FormCreate(MachineStateWriter& writer, ServiceAddresses& addresses);
    bool CheckConfig();

    // Where the wizard is opened; set in both modes before the message loop runs.
    void setWizardHost(TrayWizardHost* host) { m_wizards = host; }
    // Tests answer the weekly test from a service of their own.
    void setServiceFactory(TCheckForUpdate::ServiceFactory services) { m_services = std::move(services); }

    // The tray program's start once the data module exists: the client id, the stored
    // language, the alert's message centre. Only the tray program runs it.
    void InitTray(T_dm& dm);
    // The data module in wizard mode, where InitTray does not run: the command lines of later
    // starts record lastupdate through it.
    void setDataModule(T_dm& dm);
    // The tray program's showing at start: the started alert and the splash time. The form
    // itself stays hidden.
    void FormShow();

    void timerSplashTimer();
    void timerSplashProgressTimer();
    void timerInternetStatusTimer();
    void timerNextUpdateTimer();
    void menuShowClick();
    void menuCloseClick();
    void trayIconDblClick() { menuShowClick(); }
    // A later start's parameters, the first item being its first parameter.
    void answerCommandLine(const QStringList& commandLine);

    bool UpdateAvailable() const { return m_UpdateAvailable; }
    // A /quit waits for the install run of the open wizard.
    bool quitPending() const { return m_quitPending; }
    WeeklyCheck::Outcome lastOutcome() const { return m_lastOutcome; }

    TrayIconView* trayIcon() const { return m_trayIcon; }
    QMenu* menuTray() const { return m_menuTray; }
    QAction* menuShow() const { return m_menuShow; }
    QAction* menuClose() const { return m_menuClose; }
    TSendalertinfo& alertInfo() const { return *m_alertInfo; }
    QTimer& timerSplash() { return m_timerSplash; }
    QTimer& timerInternetStatus() { return m_timerInternetStatus; }
    QTimer& timerNextUpdate() { return m_timerNextUpdate; }

Q_SIGNALS:
    // A later start's parameters, as they arrived.
    void oneInstanceCmdLineReceived(const QStringList& commandLine);
    // The tray form closed: in tray mode the program ends.
    void trayClosed();

private:
    void siLangChangeLanguage();
    void sendUpdateAlert();
    bool isOnline();
    // Closes the tray form, which ends the tray program; a running install is waited for.
    void closeTray();
    void installEnded();

    platform::Platform& m_platform;
    // The name of the running system, read once: one of them never knows its connection state.
    const QString m_windowsName;
    platform::SingleInstance::Claim m_claim;
    ServiceAddresses* m_addresses = nullptr;
    std::unique_ptr<TrayConfigLoader> m_loader;
    T_dm* m_dm = nullptr;
    TrayWizardHost* m_wizards = nullptr;
    TCheckForUpdate::ServiceFactory m_services;
    bool m_UpdateAvailable = false;
    bool m_quitPending = false;
    bool m_trayMode = false;
    bool m_wizardRequested = false;
    bool m_closed = false;
    WeeklyCheck::Outcome m_lastOutcome = WeeklyCheck::Outcome::NotDue;

    QLabel* m_imageSplash = nullptr;
    QLabel* m_lblSplash = nullptr;
    QProgressBar* m_progbarSplash = nullptr;
    QMenu* m_menuTray = nullptr;
    QAction* m_menuShow = nullptr;
    QAction* m_menuClose = nullptr;
    TrayIconView* m_trayIcon = nullptr;
    TSendalertinfo* m_alertInfo = nullptr;
    QTimer m_timerSplash;
    QTimer m_timerSplashProgress;
    QTimer m_timerInternetStatus;
    QTimer m_timerNextUpdate;
};

} // namespace kv::updater
