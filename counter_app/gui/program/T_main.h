#pragma once

#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/gui/program/ErrorLogFile.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class LanguageDispatcher;
class MainFormHost;
class StatusWindowView;
class TrayIconView;

// The program's main form. It is never seen: the program lives in the notification area,
// where the tray icon's menu opens the status display and the options window and ends the
// program. It owns the language dispatcher that switches every form, asks before the
// program ends, stores the running block when the session ends, and keeps the error log.
class T_main final : public QWidget, public ErrorLog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_main)

public:
    // The dispatcher's languages, in their order (1 German ... 4 Italian).
    static const QStringList LanguageNames;

    explicit T_main(platform::Platform& platform, QWidget* parent = nullptr);
    ~T_main() override;

    // The data module and the windows, once they exist; the menu and the quit need them.
    void attach(MainFormHost& host, StatusWindowView& statusWindow);

    LanguageDispatcher& siLangDispatcher() { return *m_siLangDispatcher; }
    TrayIconView& trayMain() { return *m_trayMain; }
    QMenu& popupTray() { return *m_popupTray; }

    // After every form exists: asks for a connection when none is set, shows the status
    // window when it was showing last time, starts the main timer and the tray icon. Stops
    // where it is once the session has ended meanwhile (EndSession).
    void StartMonitoring();
    // Asks whether the program should end; Yes stores the running block (whatever the link's
    // state: the store writes what the block counted) and the settings and asks the
    // application to end.
    void QuitApplication();
    // The session ends: stores the running block and the settings unless the quit already
    // stored the block. Never refuses and starts no new block.
    void FormCloseQuery();
    // The session ends for good (a termination signal): FormCloseQuery, once, and a start
    // still in progress goes no further.
    void EndSession();
    bool sessionSaved() const { return FSessionSaved; }
    bool sessionEnded() const { return m_sessionEnded; }

    // ErrorLog: one line appended to the log beside the executable, when that file exists.
    void LogError(const QString& message) override;
    QString logFileName() const { return m_log.fileName(); }

    // Event handlers.
    void menuOpenClick();
    void menuBrimletClick();
    void menuStatisticsClick();
    void menuOptionsClick();
    void menuQuitClick();
    void siLangChangeLanguage();

Q_SIGNALS:
    // The quit was confirmed: the message loop is to end.
    void terminateRequested();

private:
    void FormCreate();
    QAction* addMenuItem(const char* name, void (T_main::*handler)());

    platform::Platform& m_platform;
    MainFormHost* m_host = nullptr;
    StatusWindowView* m_statusWindow = nullptr;

    std::unique_ptr<LanguageDispatcher> m_siLangDispatcher;
    QMenu* m_popupTray;
    QAction* m_menuOpen;
    QAction* m_menuBrimlet;
    QAction* m_menuStatistics;
    QAction* m_menuOptions;
    QAction* m_N1;
    QAction* m_menuQuit;
    TrayIconView* m_trayMain;

    bool FSessionSaved = false;
    bool m_sessionEnded = false;
    ErrorLogFile m_log;
};

} // namespace kv
