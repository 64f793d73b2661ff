#pragma once

#include "updater_app/core/check/TConnectThread.h"
#include "updater_app/core/machine/TInstalledApp.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;

namespace kv::updater {

class WizardPageHost;

// The wizard's first page: lists the registered applications, connects to the web service on
// a worker while it animates the status line, shows the server's version and reports the
// client's data; Continue asks for the updates of every listed application and hands over to
// the selection page.
class T_frame_listapps final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_frame_listapps)

public:
    static constexpr QSize DesignSize{355, 294};
    // How long the page waits between two looks at the connection worker.
    static constexpr int PollIntervalMs = 50;

    // One wait between two looks at the worker: it lets the main thread work meanwhile.
    using PollWait = std::function<void()>;

    T_frame_listapps(WizardPageHost& host, QWidget* parent);
    ~T_frame_listapps() override;

    // Seam for tests: the wait between polls (by default PollIntervalMs on a local event loop).
    void setPollWait(PollWait wait) { m_pollWait = std::move(wait); }

    // The page's start: listing, connection, server version, client data.
    void ListInstalledApps();
    void ContinueClick();
    void AbortClick();
    // The update queries and the hand-over; true when the selection page opened.
    bool QueryUpdates();
    void siLangChangeLanguage();

    const QList<TInstalledApp>& Apps() const { return m_Apps; }
    TConnectThread* ConnectThread() const;
    const QString& ServerVersion() const { return m_ServerVersion; }
    // The dots after the connecting text; their length runs 1 ... 11 ... 0 ... 1.
    QString dotText() const;

    QListWidget* lboxApps() const { return m_lboxApps; }
    QProgressBar* progbarApps() const { return m_progbarApps; }
    QLabel* lblStatus() const { return m_lblStatus; }

private:
    enum class Wait { Succeeded, Failed, Left };

    // Steps 7.1 to 7.5: false when the page's start ends without a connection.
    bool connectLoop();
    Wait waitForWorker();
    void startWorker();
    void advanceDots();
    bool connected();
    void showMessage(const QString& text);
    // What the proxy of this run calls while an answer arrives: on the wizard's thread it keeps
    // the window alive, and a closed wizard cancels the call, on any thread.
    platform::HttpProgress serviceCallProgress() const;
    void endServiceCalls();

    WizardPageHost& m_host;
    QLabel* m_lblWellcome = nullptr;
    QLabel* m_lblWellcomeText = nullptr;
    QListWidget* m_lboxApps = nullptr;
    QProgressBar* m_progbarApps = nullptr;
    QLabel* m_lblStatus = nullptr;

    QList<TInstalledApp> m_Apps;
    QPointer<TConnectThread> m_ConnectThread;
    QString m_ServerVersion;
    QString m_dots;
    bool m_dotsGrowing = true;
    bool m_cursorSet = false;
    bool m_sendingClientData = false;

    PollWait m_pollWait;
    // Set once the wizard closes or the page goes; the proxy, which outlives the page, reads it.
    std::shared_ptr<std::atomic_bool> m_serviceCallsEnded = std::make_shared<std::atomic_bool>(false);
};

} // namespace kv::updater
