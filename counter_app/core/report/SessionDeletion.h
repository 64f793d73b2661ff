#pragma once

#include <QtGlobal>

namespace kv {

namespace platform {
class Dialogs;
} // namespace platform

class SessionStore;

// The report page's deletion of every stored session block, with the question of its
// button. The running block is not touched: it keeps its numbers and is stored as a new
// row when it ends.
class SessionDeletion final {
    Q_DISABLE_COPY_MOVE(SessionDeletion)

public:
    SessionDeletion(SessionStore& store, platform::Dialogs& dialogs);

    // btnDeleteSessionsClick: asks the options window's IDS_3 with Yes and No; Yes deletes.
    // Whether the rows went.
    bool btnDeleteSessionsClick();
    // T_options.DeleteAllSessions: deletes every row and sets the week and month sums to 0.
    // A failure is shown with its message, as the program shows any error it did not
    // expect, and leaves the rows and the sums as they were. Whether the rows went.
    bool DeleteAllSessions();

private:
    SessionStore& m_store;
    platform::Dialogs& m_dialogs;
};

} // namespace kv
