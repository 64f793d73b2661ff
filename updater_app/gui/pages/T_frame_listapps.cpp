/*
 * Runs the wizard's first page. ListInstalledApps lists the registered applications. connectLoop
 * then waits for the network, starts a connection worker and polls it through a timed event loop,
 * asking whether to retry when it fails. connected fetches the server version and sends the client
 * data. Continue then runs QueryUpdates, which asks the service for each application's update
 * information, checks each answer and hands the lists to the host's selection page. Nested event
 * loops run throughout, so after each blocking call a QPointer check shows whether the page still
 * exists.
 */
#include "updater_app/gui/pages/T_frame_listapps.h"

#include "components/i18n/LanguageDispatcher.h"
#include "components/osversion/WindowsName.h"
#include "platform/Dialogs.h"
#include "platform/InternetState.h"
#include "platform/Platform.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/base/FillTemplate.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/install/InstallFailure.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/service/UpdaterArguments.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"
#include "updater_app/gui/pages/WizardPageHost.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace kv::updater {

namespace {

using platform::DialogButton;
using platform::DialogKind;

const QString ProductName = QStringLiteral("kvliveupdate");
const QString ContactName = QStringLiteral("Solwen");
// The updater joins the lines of a message with a carriage return alone.
constexpr QChar CR = u'\r';
// The dot text grows to this length, then shrinks to nothing, and grows again.
constexpr qsizetype LongestDots = 11;

QString dialogCaption(DialogButton button) {
    switch (button) {
    case DialogButton::Ok:
        return kv::tr("T_frame_listapps.MsgDlgOK");
    case DialogButton::Retry:
        return kv::tr("T_frame_listapps.MsgDlgRetry");
    case DialogButton::Cancel:
        return kv::tr("T_frame_listapps.MsgDlgCancel");
    case DialogButton::Yes:
        return kv::tr("T_frame_listapps.MsgDlgYes");
    case DialogButton::No:
        return kv::tr("T_frame_listapps.MsgDlgNo");
    default:
        return {};
    }
}

platform::DialogRequest dialog(DialogKind kind, const QString& text, QList<DialogButton> buttons) {
    platform::DialogRequest request;
    request.kind = kind;
    // Error dialogs get the error title; every other kind gets the information title.
    request.title = kind == DialogKind::Error ? kv::tr("T_frame_listapps.MsgDlgError")
                                              : kv::tr("T_frame_listapps.MsgDlgInformation");
    request.text = text;
    request.buttons = std::move(buttons);
    // Each requested button gets its caption in the active language; a button outside the five
    // handled above gets an empty caption.
    for (const DialogButton button : std::as_const(request.buttons))
        request.captions.insert(button, dialogCaption(button));
    return request;
}

// Waits one poll interval while the event loop keeps the window and queued signals, such as the
// worker's finished, running; the timer is parented to the loop, so it goes with it.
void waitOnePoll() {
    QEventLoop loop;
    QTimer::singleShot(T_frame_listapps::PollIntervalMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

T_frame_listapps::T_frame_listapps(WizardPageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_pollWait(&waitOnePoll) {
    setObjectName(QStringLiteral("T_frame_listapps"));
    resize(DesignSize);
    m_lblWellcome = new QLabel(this);
    m_lblWellcome->setObjectName(QStringLiteral("lblWellcome"));
    m_lblWellcome->setGeometry(8, 8, 308, 17);
    QFont bold = m_lblWellcome->font();
    bold.setBold(true);
    m_lblWellcome->setFont(bold);
    m_lblWellcomeText = new QLabel(this);
    m_lblWellcomeText->setObjectName(QStringLiteral("lblWellcomeText"));
    // Three lines of the platform's default font need a little more than the 35 px the
    // form was laid out with; the label takes the gap above the list.
    m_lblWellcomeText->setGeometry(8, 27, 308, 43);
    m_lblWellcomeText->setWordWrap(true);
    m_lblWellcomeText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lboxApps = new QListWidget(this);
    m_lboxApps->setObjectName(QStringLiteral("lboxApps"));
    m_lboxApps->setGeometry(6, 71, 314, 154);
    m_lboxApps->setFrameShape(QFrame::Box);
    m_progbarApps = new QProgressBar(this);
    m_progbarApps->setObjectName(QStringLiteral("progbarApps"));
    m_progbarApps->setGeometry(8, 235, 308, 13);
    m_progbarApps->setTextVisible(false);
    m_progbarApps->hide();
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setGeometry(8, 252, 308, 15);
    connect(&m_host.dispatcher(), &LanguageDispatcher::languageChanged, this, &T_frame_listapps::siLangChangeLanguage);
}

T_frame_listapps::~T_frame_listapps() {
    // The shared flag is set first, so a progress callback still held by a running call answers
    // "cancel" instead of reaching this page's host.
    endServiceCalls();
    // A worker still connecting finishes on its own; its outcome goes nowhere.
    if (m_ConnectThread)
        m_ConnectThread->requestStop();
    // Restored only when this page set the wait cursor and has not yet restored it, so the
    // application's cursor stack stays balanced.
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void T_frame_listapps::siLangChangeLanguage() {
    // Rebuilds the status line from the stored server version, which is empty until connected has
    // read one; the welcome text's template gets an empty argument.
    m_lblStatus->setText(kv::tr("T_frame_listapps.IDS_7") + u' ' + m_ServerVersion);
    m_lblWellcome->setText(fillTemplate("T_frame_listapps.IDS_11", {ProductName}));
    m_lblWellcomeText->setText(fillTemplate("T_frame_listapps.IDS_12", {QString()}));
}

void T_frame_listapps::showMessage(const QString& text) {
    m_host.platform().dialogs().ask(dialog(DialogKind::Error, text, {DialogButton::Ok}));
}

void T_frame_listapps::ListInstalledApps() {
    siLangChangeLanguage();
    // Bound first, so that Abort already reaches this page while the connection waits below run
    // their event loops.
    m_host.bindContinue(this, [this] { ContinueClick(); });
    m_host.bindAbort(this, [this] { AbortClick(); });

    qsizetype registered = 0;
    Result<QList<TInstalledApp>> apps = TInstalledApp::list(m_host.platform(), registered);
    if (!apps) {
        showMessage(apps.error().message);
        m_host.closeWizard();
        return;
    }
    // registered is set through list's out parameter; with no registered application, an
    // information message is shown and the wizard closes.
    if (registered == 0) {
        m_host.platform().dialogs().ask(
            dialog(DialogKind::Information, kv::tr("T_frame_listapps.IDS_8"), {DialogButton::Ok}));
        m_host.closeWizard();
        return;
    }
    m_Apps = std::move(*apps);
    // Rows are added in the order list returned the applications, and m_Apps keeps that order, so
    // row i shows application i.
    for (const TInstalledApp& app : std::as_const(m_Apps))
        m_lboxApps->addItem(app.Title + QStringLiteral(" - ") + app.Description);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorSet = true;
    m_lblStatus->setText(kv::tr("T_frame_listapps.IDS_0"));
    m_lblWellcome->setText(fillTemplate("T_frame_listapps.IDS_11", {ProductName}));

    // connectLoop and connected run dialogs and event loops in which the page can be deleted; the
    // QPointer is then null and no member may be touched.
    const QPointer<T_frame_listapps> alive(this);
    const bool ok = connectLoop();
    if (!alive)
        return;
    // Continue is on once the version is shown, while the client data is still on its way: a
    // click that the call's message processing lets through must not start the queries inside it.
    m_sendingClientData = true;
    // connected runs only after a successful connection; when it fails, it has already shown the
    // reason unless the page is gone or the wizard is closing.
    const bool sent = ok && connected();
    if (!alive)
        return;
    m_sendingClientData = false;
    if (ok && !sent)
        qCWarning(lcUpdater) << "connected, but the service did not take the client data";
    // The flag keeps the cursor from being restored twice, since the destructor also restores it
    // while the flag is set.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

bool T_frame_listapps::connectLoop() {
    platform::Dialogs& dialogs = m_host.platform().dialogs();
    for (;;) {
        // Retry checks again and asks again while the machine is still offline; any other answer
        // closes the wizard.
        while (!m_host.platform().internetState().isOnline()) {
            const DialogButton answer = dialogs.ask(dialog(
                DialogKind::Information, kv::tr("T_frame_listapps.IDS_13") + CR + kv::tr("T_frame_listapps.IDS_14"),
                {DialogButton::Retry, DialogButton::Cancel}));
            if (answer != DialogButton::Retry) {
                m_host.closeWizard();
                return false;
            }
        }
        startWorker();
        // Left means the page, the worker or the wizard is going away, so nothing more is shown.
        switch (waitForWorker()) {
        case Wait::Left:
            return false;
        case Wait::Succeeded:
            return true;
        case Wait::Failed:
            break;
        }
        // The lines are joined with CR, and a blank line comes from two CRs in a row; the
        // templates get the product and contact names.
        const QString question = fillTemplate("T_frame_listapps.IDS_2", {ProductName}) + CR +
                                 kv::tr("T_frame_listapps.IDS_3") + CR + CR + kv::tr("T_frame_listapps.IDS_4") + CR +
                                 fillTemplate("T_frame_listapps.IDS_5", {ContactName}) + CR + CR +
                                 kv::tr("T_frame_listapps.IDS_6");
        const QPointer<T_frame_listapps> alive(this);
        const DialogButton answer =
            dialogs.ask(dialog(DialogKind::Information, question, {DialogButton::Yes, DialogButton::No}));
        // The modal question runs its own event loop, during which the page can be destroyed.
        if (!alive)
            return false;
        // The failed worker is told to stop before the next round; startWorker then deletes it.
        if (m_ConnectThread)
            m_ConnectThread->requestStop();
        // Yes starts another round from the online check, unless the wizard was asked to close
        // while the question was open.
        if (answer == DialogButton::No || m_host.closeRequested()) {
            m_host.closeWizard();
            return false;
        }
    }
}

void T_frame_listapps::startWorker() {
    // The attempt before is let go: whatever it still reports is dropped.
    if (m_ConnectThread) {
        m_ConnectThread->requestStop();
        delete m_ConnectThread.data();
    }
    T_dm& dm = m_host.dm();
    ConnectJob job;
    job.http = &m_host.platform().http();
    job.writer = &m_host.writer();
    job.appDir = appDir(m_host.platform().folders());
    job.addresses = dm.addresses();
    job.timeouts = ServiceTimeouts::load(m_host.platform());
    job.limits = DocumentLimits::load(m_host.platform());
    job.progress = serviceCallProgress();
    m_ConnectThread = new TConnectThread(TConnectThread::connectBody(std::move(job)), this);
    // The worker is captured when the connection is made, so the lambda reads the outcome of the
    // worker that finished, not whatever m_ConnectThread holds by then.
    connect(m_ConnectThread, &TConnectThread::finished, this, [this, worker = m_ConnectThread.data()] {
        // The configuration the worker fetched anew is the data module's from now on, also
        // when the attempt with it failed: the next attempt starts from it.
        const ConnectOutcome& outcome = worker->outcome();
        T_dm& module = m_host.dm();
        if (outcome.document)
            module.XMLDocument() = *outcome.document;
        if (outcome.addresses)
            module.addresses() = *outcome.addresses;
        // Only a successful attempt sets the service; a failed one leaves the earlier service in
        // place.
        if (outcome.Succeeded)
            module.setService(outcome.service);
    });
}

platform::HttpProgress T_frame_listapps::serviceCallProgress() const {
    // The host outlives its pages, and the page ends the calls before it goes: while the flag
    // is clear, the host may be asked.
    return [ended = m_serviceCallsEnded, host = &m_host, wizardThread = thread()](qint64, qint64) {
        if (*ended)
            return false;
        if (QThread::currentThread() != wizardThread)
            return true;
        QCoreApplication::processEvents();
        // The flag is read again because the events just processed may have ended the calls.
        return !*ended && !host->closeRequested();
    };
}

void T_frame_listapps::endServiceCalls() {
    *m_serviceCallsEnded = true;
}

T_frame_listapps::Wait T_frame_listapps::waitForWorker() {
    const QPointer<T_frame_listapps> alive(this);
    for (;;) {
        const TConnectThread* worker = m_ConnectThread;
        // A missing worker, a worker told to stop or a closing wizard each end the wait without a
        // result.
        if (!worker || worker->stopRequested() || m_host.closeRequested())
            return Wait::Left;
        if (worker->Succeeded())
            return Wait::Succeeded;
        if (worker->Failed())
            return Wait::Failed;
        // m_pollWait runs an event loop, during which the worker's state changes and the page may
        // be deleted.
        m_pollWait();
        if (!alive)
            return Wait::Left;
        // Between polls, the status text gets a moving trail of dots after the connecting text.
        advanceDots();
        m_lblStatus->setText(kv::tr("T_frame_listapps.IDS_0") + m_dots);
    }
}

void T_frame_listapps::advanceDots() {
    // While growing, one dot is added per poll until there are eleven; then one is removed per
    // poll until none is left, and growing starts again.
    if (m_dotsGrowing) {
        m_dots.append(u'.');
        if (m_dots.size() >= LongestDots)
            m_dotsGrowing = false;
    } else {
        m_dots.chop(1);
        if (m_dots.isEmpty())
            m_dotsGrowing = true;
    }
}

// Steps 8 to 10: the server's version on this thread, then the client data.
bool T_frame_listapps::connected() {
    T_dm& dm = m_host.dm();
    const std::shared_ptr<Ikvupdater> service = dm.Service();
    const QPointer<T_frame_listapps> alive(this);
    // Evaluated again after each blocking call: true once the page is gone or the wizard is
    // closing, when no message may be shown.
    const auto closedMeanwhile = [&] {
        return !alive || m_host.closeRequested();
    };
    const Result<QString> version = service->GetVersionInfo();
    if (!version) {
        if (!closedMeanwhile())
            showMessage(version.error().message);
        return false;
    }
    if (closedMeanwhile())
        return false;
    m_ServerVersion = *version;
    m_lblStatus->setText(kv::tr("T_frame_listapps.IDS_7") + u' ' + m_ServerVersion);
    m_host.bbtnContinue()->setEnabled(true);

    const Result<QString> clientId = dm.GetClientID();
    if (!clientId) {
        showMessage(clientId.error().message);
        return false;
    }
    // The client data is built from the platform's details, the client id and the Windows name
    // made from the system's version record.
    const QStringList aClientInfo = UpdaterArguments::clientInfo(
        m_host.platform(), *clientId, WindowsName(m_host.platform().system().versionRecord()));
    if (const Result<void> sent = service->SetClientData(aClientInfo); !sent) {
        if (!closedMeanwhile())
            showMessage(sent.error().message);
        return false;
    }
    return true;
}

void T_frame_listapps::ContinueClick() {
    // A click during the client data send is dropped, not deferred; Continue stays enabled, so a
    // later click does query.
    if (!m_sendingClientData)
        QueryUpdates();
}

void T_frame_listapps::AbortClick() {
    // Ends the progress callbacks first; then the worker is told to stop and the wizard is closed.
    endServiceCalls();
    if (m_ConnectThread)
        m_ConnectThread->requestStop();
    m_host.closeWizard();
}

bool T_frame_listapps::QueryUpdates() {
    T_dm& dm = m_host.dm();
    QList<QStringList>& lists = dm.UpdateInfoLists();
    const QPointer<T_frame_listapps> alive(this);
    m_host.bbtnContinue()->setEnabled(false);
    // The bar counts one step per application, including those without a key that are skipped.
    m_progbarApps->setRange(0, int(m_Apps.size()));
    m_progbarApps->setValue(0);
    m_progbarApps->show();
    m_lblStatus->setText(kv::tr("T_frame_listapps.IDS_10"));
    // The data module's lists are rebuilt from scratch, and each path that returns false clears
    // them again, so the host never receives a partial set.
    lists.clear();

    // Every failure returns false through here; no message is shown when the page is gone or the
    // wizard is closing.
    const auto failed = [&](const QString& message) {
        lists.clear();
        if (!alive)
            return false;
        // A call that the wizard's closing cancelled is no failure to report.
        if (m_host.closeRequested()) {
            m_progbarApps->hide();
            return false;
        }
        showMessage(message);
        m_lblStatus->setText(kv::tr("T_frame_listapps.IDS_9"));
        m_progbarApps->hide();
        return false;
    };

    const std::shared_ptr<Ikvupdater> service = dm.Service();
    if (!service)
        return failed(kv::tr("T_frame_listapps.IDS_9"));
    const Result<QString> clientId = dm.GetClientID();
    if (!clientId)
        return failed(clientId.error().message);
    for (qsizetype i = 0; i < m_Apps.size(); ++i) {
        const TInstalledApp& app = m_Apps.at(i);
        // An application without a key is not queried and adds no list, so the lists and m_Apps
        // need not match by index.
        if (!app.Key.isEmpty()) {
            const Result<QStringList> aAppInfo = UpdaterArguments::appInfo(m_host.platform(), app.Key, *clientId);
            if (!aAppInfo)
                return failed(aAppInfo.error().message);
            Result<QStringList> lines = service->GetUpdateInfo(*aAppInfo, m_host.debugAllUpdates());
            // The wizard's messages flow while the answer comes; a wizard that went meanwhile
            // gets nothing handed on.
            if (!alive) {
                lists.clear();
                return false;
            }
            if (!lines)
                return failed(userFailure(FailureKind::ServerNotAnswering, {app.Title}, lines.error()).message);
            // A bad answer is told where it arrives, naming the application the user sees
            // listed; one without updates is not read further and blocks nothing.
            UpdateInfoDocument answer;
            // The answer is only checked here; the raw lines are what gets stored.
            if (const Result<bool> checked = answer.loadAnswer(*lines); !checked)
                return failed(userFailure(FailureKind::BadUpdateInformation, {app.Title}, checked.error()).message);
            lists.append(std::move(*lines));
        }
        m_progbarApps->setValue(int(i + 1));
        // Lets the bar repaint and an Abort click get through between two applications.
        QCoreApplication::processEvents();
        // Closed meanwhile: nothing is handed on.
        if (!alive || m_host.closeRequested()) {
            lists.clear();
            if (alive)
                m_progbarApps->hide();
            return false;
        }
    }
    // The host shows the selection page only after every keyed application has answered, using the
    // collected lists.
    const Result<void> shown = m_host.ShowSelection();
    if (!shown)
        return failed(shown.error().message);
    m_progbarApps->hide();
    return true;
}

TConnectThread* T_frame_listapps::ConnectThread() const {
    return m_ConnectThread;
}

QString T_frame_listapps::dotText() const {
    return m_dots;
}

} // namespace kv::updater
