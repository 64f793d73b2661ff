#pragma once

#include "counter_app/core/store/SessionFiles.h"
#include "platform/Result.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kv {

// The store's slow whole-file work, on a thread of its own with its own connections: the
// full verification of the table file after the start, and the refresh of the backup copy
// after written rows. In write-ahead-log mode each reads a consistent picture of the file
// while the main thread goes on writing rows.
//
// The work runs in order: a refresh asked for while the verification is pending waits for
// its verdict, and none runs after a verification that did not pass until the store has
// repaired the table (release()), so a damaged table never replaces a sound copy. Refreshes
// asked for while one runs become one more refresh after it. Destruction finishes what is
// queued.
class SessionStoreWorker final {
    Q_DISABLE_COPY_MOVE(SessionStoreWorker)

public:
    SessionStoreWorker(SessionFiles files, int busyTimeoutMs);
    ~SessionStoreWorker();

    // PRAGMA integrity_check of the table file.
    void verify();
    // A copy of the table file into the backup, whose file moves aside under this time
    // stamp if it is itself damaged.
    void refreshBackup(const QString& stamp);
    // Drops refreshes that wait and lets the next ones run again after a failed verification.
    void release();
    // Returns once nothing runs and nothing that may run is queued.
    void wait();

    struct News {
        // The verdict of a verification that finished: no error when the file verifies.
        std::optional<Result<void>> verdict;
        // A refresh created the backup file.
        bool backupCreated = false;
    };
    // What finished since the last call.
    News take();

private:
    void run();
    Result<void> verifyTable() const;
    bool copyToBackup(const QString& stamp) const;
    bool idle() const;

    const SessionFiles m_files;
    const int m_busyTimeoutMs;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_verifyQueued = false;
    bool m_backupQueued = false;
    bool m_held = false; // refreshes wait for the store's repair
    bool m_working = false;
    bool m_stopping = false;
    QString m_stamp;
    News m_news;
    std::thread m_thread; // last: it starts once everything above is ready
};

} // namespace kv
