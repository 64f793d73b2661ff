/*
 * Builds the wizard's last page and handles its Close. The constructor lays out the header and a
 * white scroll box holding one word-wrapped label. ShowSummary rebinds Abort to bbtnCancelClick,
 * disables Continue, and either hides the box or fills the label with the text. RestartNeeded must
 * be set before bbtnCancelClick runs: it decides whether the user is asked about a restart before
 * the wizard closes.
 */
#include "updater_app/gui/pages/T_frame_summary.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/install/ShutdownWindows.h"
#include "updater_app/gui/pages/PageWidgets.h"
#include "updater_app/gui/pages/WizardPageHost.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>

namespace kv::updater {

namespace {

using platform::DialogButton;

// EWX_REBOOT | EWX_FORCEIFHUNG: a restart that programs which hang cannot hold back.
constexpr quint32 RestartFlags = ExitReboot | ExitForceIfHung;

// Any text whose characters are all at or below the space code (spaces, tabs, line breaks, control
// characters) is blank, and so is an empty string; "\r\n  " therefore hides the summary box.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c > u' ')
            return false;
    return true;
}

} // namespace

T_frame_summary::T_frame_summary(WizardPageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host) {
    setObjectName(QStringLiteral("T_frame_summary"));
    // The page lies over the one before it in the page area: it paints its own background.
    setAutoFillBackground(true);
    resize(DesignSize);
    m_lblHeader = addPageHeader(this, QRect(8, 8, 308, 55), kv::tr("T_frame_summary.lblHeader"));

    m_scrollboxApps = addApplicationsBox(this, QRect(6, 71, 314, 154));
    m_scrollboxApps->setBackgroundRole(QPalette::Base);
    QPalette white = m_scrollboxApps->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    m_scrollboxApps->setPalette(white);

    m_lblSummary = new QLabel;
    m_lblSummary->setObjectName(QStringLiteral("lblSummary"));
    m_lblSummary->setWordWrap(true);
    m_lblSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblSummary->setAutoFillBackground(true);
    m_lblSummary->setPalette(white);
    m_lblSummary->setContentsMargins(5, 5, 5, 5);
    // A fixed width of 312 pixels (302 for the text plus the 5-pixel margins on both sides) gives
    // heightForWidth in ShowSummary a fixed width to wrap at.
    m_lblSummary->setFixedWidth(302 + 10);
    m_lblSummary->setMinimumHeight(142);
    m_scrollboxApps->setWidget(m_lblSummary);
    // Not resizable: the scroll area keeps the label's own height, so a long summary scrolls
    // instead of being squeezed into the box.
    m_scrollboxApps->setWidgetResizable(false);
}

T_frame_summary::~T_frame_summary() = default;

void T_frame_summary::ShowSummary(const QString& text) {
    m_host.bbtnAbort()->setText(kv::tr("T_frame_summary.IDS_1"));
    m_host.bindAbort(this, [this] { bbtnCancelClick(); });
    m_host.bbtnContinue()->setEnabled(false);
    if (isBlank(text)) {
        m_scrollboxApps->hide();
    } else {
        // The engine joins its lines with a carriage return alone, which a label does not break at.
        QString shown = text;
        // "\r\n" is replaced first so that a pair becomes one line break, not two; "a\r\nb\rc"
        // becomes "a\nb\nc".
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        m_lblSummary->setText(shown);
        m_lblSummary->adjustSize();
        // The height is at least 142, the label's minimum, so a short text still fills the white
        // box; a longer text gets the height that wrapping at the fixed width needs, and the
        // scroll area scrolls it.
        m_lblSummary->resize(m_lblSummary->width(), qMax(142, m_lblSummary->heightForWidth(m_lblSummary->width())));
        m_scrollboxApps->show();
    }
}

void T_frame_summary::bbtnCancelClick() {
    if (RestartNeeded) {
        platform::DialogRequest question;
        question.kind = platform::DialogKind::Information;
        question.title = kv::tr("T_frame_summary.MsgDlgInformation");
        question.text = kv::tr("T_frame_summary.IDS_0");
        question.buttons = {DialogButton::Yes, DialogButton::No};
        question.captions = {{DialogButton::Yes, kv::tr("T_frame_summary.MsgDlgYes")},
                             {DialogButton::No, kv::tr("T_frame_summary.MsgDlgNo")}};
        platform::Dialogs& dialogs = m_host.platform().dialogs();
        // The restart is requested only on Yes; a false result from ShutdownWindows leads to the
        // manual-restart warning.
        if (dialogs.ask(question) == DialogButton::Yes &&
            !ShutdownWindows(m_host.platform().shutdown(), RestartFlags)) {
            // The replacement script only runs at the next start: a refused restart must not
            // pass unnoticed, or the update stays half done without the user knowing.
            qCWarning(lcUpdater) << "the restart was refused";
            platform::DialogRequest manual;
            manual.kind = platform::DialogKind::Warning;
            manual.title = kv::tr("T_frame_summary.MsgDlgInformation");
            manual.text = kv::tr("T_frame_summary.RestartFailed");
            manual.captions = {{DialogButton::Ok, kv::tr("T_frame_summary.MsgDlgOK")}};
            dialogs.ask(manual);
        }
    }
    // Reached on every path: No, a restart request that went through, or after the warning, and
    // also when no restart is needed.
    m_host.closeWizard();
}

} // namespace kv::updater
