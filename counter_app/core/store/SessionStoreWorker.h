#pragma once

#include "counter_app/core/store/SessionFiles.h"
#include "platform/FolderEntry.h"
#include "platform/Result.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kv {

namespace platform {
class SharedAccess;
} // namespace platform

class SqliteDatabase;

// The store's slow whole-file work, on a thread of its own with its own connections: the
// full verification of the table file after the start, and the refresh of the backup copy
// after written rows. In write-ahead-log mode each reads a consistent picture of the file
// while the main thread goes on writing rows.
//
// The copy is made under a name of its own and renamed over the backup once complete, so a
// kill at any moment leaves the old copy or the new one, and nothing beside it. Where the
// folder lets only the backup's owner replace it (another user made it), the copy is
// written into the backup in place instead, through SQLite, whose journal keeps it whole.
//
// A copy that holds rows the table lacks never gives way to it: those rows go into the
// table first, matched as the blocks of journals are (CarriedRows).
//
// The work runs in order: a refresh asked for while the verification is pending waits for
// its verdict, and none runs after a verification that did not pass until the store has
// repaired the table (release()), so a damaged table never replaces a sound copy. Refreshes
// asked for while one runs become one more refresh after it. Destruction finishes what is
// queued.
class SessionStoreWorker final {
    Q_DISABLE_COPY_MOVE(SessionStoreWorker)

public:
    // `share` gives every user access to a new copy; null where nothing is shared.
    SessionStoreWorker(SessionFiles files, int busyTimeoutMs, platform::SharedAccess* share);
    ~SessionStoreWorker();

    // PRAGMA integrity_check of the table file.
    void verify();
    // What a refresh does with the rows that the copy holds and the table lacks: carried
    // back into the table before the copy is made (the table put back from an older copy,
    // or salvaged with rows lost), or dropped with the copy after the user deleted them.
    enum class Lacking { CarriedBack, Dropped };
    // A copy of the table file into the backup.
    void refreshBackup(Lacking lacking = Lacking::CarriedBack);
    // Drops refreshes that wait and lets the next ones run again after a failed verification.
    void release();
    // Returns once nothing runs and nothing that may run is queued.
    void wait();

    struct News {
        // The verdict of a verification that finished: no error when the file verifies.
        std::optional<Result<void>> verdict;
        // Why the last refresh failed, when it did: the next written row tries again.
        std::optional<Error> backupFailure;
    };
    // What finished since the last call.
    News take();

private:
    void run();
    Result<void> verifyTable() const;
    Result<void> copyToBackup(Lacking lacking, const platform::FolderEntry& table) const;
    Result<void> keepLackingRows(SqliteDatabase& table, Lacking lacking, const platform::FolderEntry& tableFile) const;
    bool idle() const;

    const SessionFiles m_files;
    const int m_busyTimeoutMs;
    platform::SharedAccess* const m_share;
    // The table and the copy as this thread's last refresh left them, used by it alone:
    // while both are still those files, the copy holds nothing that the table lacks (every
    // refresh copies the file at the path), and a refresh does not read it again.
    platform::FolderEntry m_copiedTable;
    platform::FolderEntry m_placedCopy;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_verifyQueued = false;
    bool m_backupQueued = false;
    bool m_dropLacking = false; // the next refresh drops what the table lacks
    bool m_held = false;        // refreshes wait for the store's repair
    bool m_working = false;
    bool m_stopping = false;
    News m_news;
    std::thread m_thread; // last: it starts once everything above is ready
};

} // namespace kv
