/*
 * Asks before deleting every stored session block and shows a failed delete in an error dialog.
 * btnDeleteSessionsClick asks the question and, on Yes, hands over to DeleteAllSessions, which
 * leaves the deleting to the store.
 */
#include "counter_app/core/report/SessionDeletion.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/store/SessionStore.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace kv {

using platform::DialogButton;

SessionDeletion::SessionDeletion(SessionStore& store, platform::Dialogs& dialogs)
    : m_store(store)
    , m_dialogs(dialogs) {
}

bool SessionDeletion::btnDeleteSessionsClick() {
    platform::DialogRequest question;
    // Nothing brings the deleted rows back: Enter must not delete them.
    question.kind = platform::DialogKind::Warning;
    question.title = kv::tr("T_options.DlgConfirm");
    question.text = kv::tr("T_options.IDS_3");
    question.buttons = {DialogButton::Yes, DialogButton::No};
    question.defaultButton = DialogButton::No;
    question.captions = {{DialogButton::Yes, kv::tr("T_options.DlgYes")},
                         {DialogButton::No, kv::tr("T_options.DlgNo")}};
    // Any answer but Yes, closing the dialog included, returns false without touching the store.
    if (m_dialogs.ask(question) != DialogButton::Yes)
        return false;
    return DeleteAllSessions();
}

bool SessionDeletion::DeleteAllSessions() {
    // The store sets the six sums to 0 only once the rows are gone.
    const Result<void> deleted = m_store.DeleteAllBlocks();
    if (deleted)
        return true;
    platform::DialogRequest failure;
    failure.kind = platform::DialogKind::Error;
    failure.title = QCoreApplication::applicationName();
    failure.text = deleted.error().message;
    // The error dialog's answer is ignored; the caller only learns that the rows stayed.
    m_dialogs.ask(failure);
    return false;
}

} // namespace kv
