#pragma once

#include "counter_app/core/store/ScratchFile.h"
#include "counter_app/core/store/SessionStoreWorker.h"

#include <memory>

namespace kv {

namespace platform {
class Clock;
} // namespace platform

class SqliteDatabase;

// The backup copy of the table: refreshed after every written row, on the store's own
// thread, so the tick never waits for it; settled at the start after a refresh that was
// killed; and the source of a table that is missing or damaged.
class BackupKeeper final {
    Q_DISABLE_COPY_MOVE(BackupKeeper)

public:
    BackupKeeper(const SessionFiles& files, SessionStoreWorker& worker, const platform::Clock& clock, int busyTimeoutMs)
        : m_files(files)
        , m_worker(worker)
        , m_clock(clock)
        , m_busyTimeoutMs(busyTimeoutMs) {}

    void refresh(SessionStoreWorker::Lacking lacking = SessionStoreWorker::Lacking::CarriedBack);
    void settle();
    // The table as the copy holds it, in a scratch file that verifies, with the rows the table
    // that gives way holds beyond it (`table`, or `replaced`: one deleted or replaced while the
    // program ran); null when there is no such copy.
    std::unique_ptr<ScratchFile> restoredCopy(SqliteDatabase& table, SqliteDatabase* replaced);

private:
    const SessionFiles& m_files;
    SessionStoreWorker& m_worker;
    const platform::Clock& m_clock;
    const int m_busyTimeoutMs;
};

} // namespace kv
