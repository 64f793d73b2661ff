#pragma once

#include <QtGlobal>

namespace kv {

namespace platform {
class Clock;
class SharedAccess;
} // namespace platform

class SessionFiles;
class StoreLog;

// The store's own names in the database folder, which every user of the machine may put
// entries into: someone else's entry at one of them is moved out of the way where this user
// may do that, SQLite's journal names are held by files of this program's, and the group
// is given access to what the store made.
class SharedFolderEntries final {
    Q_DISABLE_COPY_MOVE(SharedFolderEntries)

public:
    SharedFolderEntries(const SessionFiles& files, const platform::Clock& clock, platform::SharedAccess& share,
                        StoreLog& log)
        : m_files(files)
        , m_clock(clock)
        , m_share(share)
        , m_log(log) {}

    // A link or other odd entry at one of the store's names is logged once and moved aside;
    // a folder there stays, logged once.
    void clearForeignEntries();
    void holdJournalNames();
    void grantAccess();

private:
    const SessionFiles& m_files;
    const platform::Clock& m_clock;
    platform::SharedAccess& m_share;
    StoreLog& m_log;
};

} // namespace kv
