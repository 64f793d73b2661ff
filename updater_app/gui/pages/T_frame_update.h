#pragma once

#include "platform/Result.h"
#include "updater_app/core/install/InstallHost.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QScrollArea;
class QTreeWidget;

namespace kv::updater {

class InstallEngine;
class ModuleFileSource;
class WizardPageHost;

// The wizard's install page: one row per application with its status, the progress bar
// and its label, and the cancel question. The run itself is the InstallEngine's; it runs on
// the main thread inside the selection page's Continue click and calls back here, and this
// page lets pending events through at each call so that the window repaints and Abort works.
class T_frame_update final : public QWidget, public InstallHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_frame_update)

public:
    static constexpr QSize DesignSize{332, 270};

    // Created in the wizard's panMain, fresh for every run.
    T_frame_update(WizardPageHost& host, QWidget* parent);
    ~T_frame_update() override;

    // Tests fetch module files from elsewhere; the program downloads them from defHTTP.
    void setFileSource(ModuleFileSource& files);

    // Installs what the selection chose; total is the size it expects the run to load.
    // Ends by opening the summary page. An error ends the run where it happened and comes
    // back for the Continue click to show; the page then stays, with Continue disabled.
    Result<void> RunUpdate(qint64 total);

    // Bound to the wizard's Abort button: while the run goes on, asks IDS_3 and stops the
    // run on Yes; once stopped, closes the wizard (after the run has unwound).
    void AbortClick();

    bool isStopped() const { return m_stopped; }
    bool isCancelled() const { return m_cancelled; }

    // InstallHost
    void addRow(const QString& title, const QString& aid, int documentIndex) override;
    void setRowStatus(int row, const QString& status) override;
    void showProgress(std::optional<int> percent, const QString& label) override;
    void pumpMessages() override;

    QLabel* lblHeader() const { return m_lblHeader; }
    QTreeWidget* gridUpdate() const { return m_gridUpdate; }
    QProgressBar* progbarUpdate() const { return m_progbarUpdate; }
    QLabel* lblProgbar() const { return m_lblProgbar; }

    // The columns of gridUpdate; only the title and the status are shown.
    enum Column { ColumnApplication, ColumnGid, ColumnStatus, ColumnIndex, ColumnTitle, ColumnCount };

private:
    WizardPageHost& m_host;
    ModuleFileSource* m_files = nullptr;
    std::unique_ptr<ModuleFileSource> m_ownFiles;
    InstallEngine* m_engine = nullptr; // set while RunUpdate runs
    bool m_running = false;
    bool m_stopped = false;
    bool m_cancelled = false;
    bool m_closeAfterRun = false;

    QLabel* m_lblHeader = nullptr;
    QScrollArea* m_scrollboxApps = nullptr;
    QTreeWidget* m_gridUpdate = nullptr;
    QProgressBar* m_progbarUpdate = nullptr;
    QLabel* m_lblProgbar = nullptr;
};

} // namespace kv::updater
