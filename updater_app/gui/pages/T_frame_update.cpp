/*
 * Builds the install page and drives one installation run. The constructor lays out a white
 * application list, a progress bar and its label. RunUpdate creates an InstallEngine on its own
 * stack with this page as the engine's InstallHost, so the engine reports through addRow,
 * setRowStatus and showProgress and lets events through with pumpMessages. Because those events
 * include Abort clicks, AbortClick runs inside the engine's run; m_engine, m_running, m_stopped
 * and m_closeAfterRun tell it whether to ask, to cancel the engine, or to defer closing until the
 * run has unwound. On success the page opens the summary page and hides.
 */
#include "updater_app/gui/pages/T_frame_update.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "updater_app/core/install/DownloadLimits.h"
#include "updater_app/core/install/HttpModuleFileSource.h"
#include "updater_app/core/install/InstallEngine.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/pages/PageWidgets.h"
#include "updater_app/gui/pages/WizardPageHost.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>

namespace kv::updater {

namespace {

using platform::DialogButton;

// The palette is taken by value: a copy with Base and Window set to white is returned, and it
// reaches a widget only through setPalette.
QPalette whitePalette(QPalette palette) {
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

} // namespace

T_frame_update::T_frame_update(WizardPageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host) {
    setObjectName(QStringLiteral("T_frame_update"));
    resize(DesignSize);

    // The same right edge as the other pages: the list ends at 320, the texts at 316.
    m_lblHeader = addPageHeader(this, QRect(8, 8, 308, 36), kv::tr("T_frame_update.lblHeader"));

    m_scrollboxApps = addApplicationsBox(this, QRect(6, 48, 314, 170));
    m_scrollboxApps->setPalette(whitePalette(m_scrollboxApps->palette()));
    m_scrollboxApps->setAutoFillBackground(true);
    // Resizable: the tree fills the scroll area and scrolls its rows itself.
    m_scrollboxApps->setWidgetResizable(true);

    m_gridUpdate = new QTreeWidget;
    m_gridUpdate->setObjectName(QStringLiteral("gridUpdate"));
    m_gridUpdate->setColumnCount(ColumnCount);
    m_gridUpdate->setHeaderLabels({QStringLiteral("Application"), QStringLiteral("gid"), QStringLiteral("Status"),
                                   QStringLiteral("Index"), QStringLiteral("Title")});
    m_gridUpdate->setHeaderHidden(true);
    m_gridUpdate->setRootIsDecorated(false);
    m_gridUpdate->setSelectionMode(QAbstractItemView::NoSelection);
    m_gridUpdate->setFocusPolicy(Qt::NoFocus);
    m_gridUpdate->setFrameShape(QFrame::NoFrame);
    m_gridUpdate->setPalette(whitePalette(m_gridUpdate->palette()));
    // The gid, index and title columns hold each row's data but stay hidden; only the application
    // and status columns show.
    m_gridUpdate->setColumnHidden(ColumnGid, true);
    m_gridUpdate->setColumnHidden(ColumnIndex, true);
    m_gridUpdate->setColumnHidden(ColumnTitle, true);
    // The status gets the room its longest text needs ("aktualisieren ..."), the title the rest.
    m_gridUpdate->setColumnWidth(ColumnApplication, 198);
    // The two widths, 198 + 116, add up to the box's 314 pixels.
    m_gridUpdate->setColumnWidth(ColumnStatus, 116);
    m_gridUpdate->header()->setStretchLastSection(false);
    m_scrollboxApps->setWidget(m_gridUpdate);

    m_progbarUpdate = new QProgressBar(this);
    m_progbarUpdate->setObjectName(QStringLiteral("progbarUpdate"));
    m_progbarUpdate->setGeometry(8, 226, 308, 17);
    // A percentage scale; showProgress clamps every value into it.
    m_progbarUpdate->setRange(0, 100);
    m_progbarUpdate->setValue(0);
    m_progbarUpdate->setTextVisible(false);

    m_lblProgbar = new QLabel(kv::tr("T_frame_update.lblProgbar"), this);
    m_lblProgbar->setObjectName(QStringLiteral("lblProgbar"));
    m_lblProgbar->setGeometry(8, 248, 308, 16);
}

T_frame_update::~T_frame_update() = default;

void T_frame_update::setFileSource(ModuleFileSource& files) {
    m_files = &files;
}

Result<void> T_frame_update::RunUpdate(qint64 total) {
    // Abort is rebound first, so a click handled during pumpMessages reaches this page's
    // AbortClick and not the selection page's handler.
    m_host.bindAbort(this, [this] { AbortClick(); });
    m_stopped = false;
    m_cancelled = false;

    T_dm& dm = m_host.dm();
    const std::shared_ptr<Ikvupdater> service = dm.Service();
    // Without a connected service the run returns an error before Continue is disabled or any
    // engine exists.
    if (!service)
        return Error::failed(QStringLiteral("the update service is not connected"));
    // A source set by setFileSource is used as given; otherwise the page creates an HTTP source
    // for defHTTP and keeps it in m_ownFiles, so it lives as long as the page.
    if (!m_files) {
        platform::Platform& platform = m_host.platform();
        m_ownFiles = std::make_unique<HttpModuleFileSource>(platform.http(), platform.clock(), dm.addresses().defHTTP,
                                                            DownloadLimits::load(platform));
        m_files = m_ownFiles.get();
    }

    // The engine lives only in this stack frame; m_engine points to it just while engine.RunUpdate
    // runs and is cleared right after, so AbortClick cannot cancel an engine that is gone.
    InstallEngine engine(m_host.platform(), dm, *service, *m_files, *this);
    m_host.bbtnContinue()->setEnabled(false);
    m_engine = &engine;
    m_running = true;
    pumpMessages();
    Result<InstallSummary> summary = engine.RunUpdate(total);
    m_running = false;
    m_engine = nullptr;
    if (m_closeAfterRun) {
        // The user confirmed the cancel and then asked to close while the walk was still
        // unwinding; now nothing is being replaced any more.
        m_stopped = true;
        m_host.closeWizard();
        return summary ? Result<void>{} : Result<void>{summary.error()};
    }
    // On an error Continue stays disabled, m_stopped is not set here, and no summary page opens.
    if (!summary)
        return summary.error();

    m_host.bbtnContinue()->setEnabled(true);
    m_stopped = true;
    m_lblProgbar->hide();
    m_progbarUpdate->hide();
    m_host.ShowSummary(summary->text, summary->restartNeeded);
    // The summary page lies over this one; it must not show through where it paints nothing.
    hide();
    return {};
}

void T_frame_update::AbortClick() {
    // Stopped means the run finished or the user confirmed the cancel. While the engine is still
    // running, closing is deferred through m_closeAfterRun, which RunUpdate checks once the engine
    // returns; otherwise the wizard closes at once.
    if (m_stopped) {
        if (m_running)
            m_closeAfterRun = true;
        else
            m_host.closeWizard();
        return;
    }
    platform::DialogRequest question;
    // Stopping halfway may leave a program half replaced: a warning, and Enter goes on.
    question.kind = platform::DialogKind::Warning;
    question.title = kv::tr("T_frame_update.MsgDlgInformation");
    question.text = kv::tr("T_frame_update.IDS_3");
    question.buttons = {DialogButton::Yes, DialogButton::No};
    question.defaultButton = DialogButton::No;
    question.captions = {{DialogButton::Yes, kv::tr("T_frame_update.MsgDlgYes")},
                         {DialogButton::No, kv::tr("T_frame_update.MsgDlgNo")}};
    if (m_host.platform().dialogs().ask(question) != DialogButton::Yes)
        return;
    // The flags are set before cancel, so a second Abort while the engine unwinds takes the
    // stopped branch. Without a running engine (Abort after a failed run), only the flags change.
    m_stopped = true;
    m_cancelled = true;
    if (m_engine)
        m_engine->cancel();
}

// Rows are numbered in the order of addRow calls: setRowStatus finds a row by its top-level
// position, so row 0 is the first one added.
void T_frame_update::addRow(const QString& title, const QString& aid, int documentIndex) {
    auto* row = new QTreeWidgetItem(m_gridUpdate);
    row->setText(ColumnApplication, title);
    row->setText(ColumnGid, aid);
    row->setText(ColumnIndex, QString::number(documentIndex));
    row->setText(ColumnTitle, title);
}

void T_frame_update::setRowStatus(int row, const QString& status) {
    // A row number without an item is ignored; an existing row is scrolled into view so the
    // current application stays visible.
    if (QTreeWidgetItem* item = m_gridUpdate->topLevelItem(row)) {
        item->setText(ColumnStatus, status);
        m_gridUpdate->scrollToItem(item);
    }
}

void T_frame_update::showProgress(std::optional<int> percent, const QString& label) {
    // An empty percent leaves the bar where it was and changes only the label; 150 shows as 100
    // and -5 as 0.
    if (percent)
        m_progbarUpdate->setValue(qBound(0, *percent, 100));
    m_lblProgbar->setText(label);
}

void T_frame_update::pumpMessages() {
    // All pending events are processed, user input included, so repaints and Abort clicks are
    // handled inside the engine's callbacks; this is where AbortClick can run in the middle of a
    // run.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace kv::updater
