#include "counter_app/core/store/SessionRepair.h"

#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "counter_app/core/store/SqliteTransaction.h"

#include <limits>
#include <optional>
#include <sqlite3.h>

namespace kv {

namespace {
constexpr int columnCount = 12;
constexpr const char* readRows =
    "SELECT id, session_id, session_block, blockdate, blockduration, blockyear, blockmonth, blockweek, blockday,"
    " inbytes, outbytes, sumbytes FROM sessions WHERE id >= ?1 ORDER BY id";
constexpr const char* insertRow =
    "INSERT INTO sessions (id, session_id, session_block, blockdate, blockduration, blockyear, blockmonth,"
    " blockweek, blockday, inbytes, outbytes, sumbytes) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
constexpr qint64 maxId = std::numeric_limits<qint64>::max();
constexpr int maxDamagedRanges = 10000;

// Whether the table reads from this id on: nullopt when the first row cannot be read,
// else whether there is one.
std::optional<bool> readsFrom(SqliteDatabase& db, qint64 from) {
    SqliteStatement probe(db, "SELECT id FROM sessions WHERE id >= ?1 ORDER BY id LIMIT 1");
    probe.bind(1, from);
    const Result<bool> row = probe.step();
    if (!row)
        return std::nullopt;
    return *row;
}

// The smallest id from which the table reads again after the damaged stretch that
// begins at `bad`; nullopt when nothing behind it can be read. A seek into a damaged page
// fails and a seek beyond it lands on the next page, so the readable starts form one run:
// leaps of growing length find one, halving finds the first.
std::optional<qint64> resumeAfter(SqliteDatabase& db, qint64 bad) {
    qint64 leap = 1;
    qint64 good = 0;
    for (;;) {
        if (bad > maxId - leap)
            return std::nullopt;
        const qint64 at = bad + leap;
        const std::optional<bool> reads = readsFrom(db, at);
        if (reads) {
            good = at;
            break;
        }
        if (leap > maxId / 2)
            return std::nullopt;
        leap *= 2;
    }
    qint64 lo = bad + leap / 2; // the last start known to fail
    if (leap == 1)
        lo = bad;
    while (good - lo > 1) {
        const qint64 mid = lo + (good - lo) / 2;
        if (readsFrom(db, mid))
            good = mid;
        else
            lo = mid;
    }
    return good;
}
} // namespace

Result<void> SessionRepair::backup(SqliteDatabase& source, const QString& destination, int busyTimeoutMs,
                                   Journal journal) {
    SqliteDatabase target;
    if (Result<void> opened = target.open(destination, SqliteDatabase::OpenMode::Create, busyTimeoutMs); !opened)
        return opened;
    if (journal == Journal::Unchanged)
        target.keepLogFiles(); // a file written in place in write-ahead-log mode keeps its log's names
    const char* const mode = journal == Journal::Kept ? "PRAGMA journal_mode=TRUNCATE" : "PRAGMA journal_mode=DELETE";
    if (journal == Journal::Kept) {
        if (Result<void> set = target.exec(mode); !set)
            return set;
    }
    sqlite3_backup* copy = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!copy)
        return target.error(sqlite3_errcode(target.handle()), destination);
    const int stepped = sqlite3_backup_step(copy, -1);
    const int finished = sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE)
        return target.error(stepped, destination);
    if (finished != SQLITE_OK)
        return target.error(finished, destination);
    if (journal == Journal::Unchanged)
        return {};
    // The copy takes the source's write-ahead-log mode with its first page. It keeps a
    // rollback journal instead: a log left beside it (by a copy that was killed, or by an
    // earlier copy under its name) is then never read into it.
    return target.exec(mode);
}

bool SessionRepair::verifies(const QString& path, int busyTimeoutMs) {
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, busyTimeoutMs))
        return false;
    SqliteStatement table(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sessions'");
    const Result<bool> exists = table.step();
    if (!exists || !*exists)
        return false;
    const Result<QStringList> problems = db.integrityProblems();
    return problems && problems->isEmpty();
}

Result<void> SessionRepair::reindex(SqliteDatabase& db) {
    return db.exec("REINDEX");
}

Result<SessionRepair::Salvage> SessionRepair::copyReadableRows(SqliteDatabase& damaged, SqliteDatabase& fresh,
                                                               qint64 fromId) {
    {
        SqliteStatement schema(damaged, readRows);
        if (!schema.prepared())
            return damaged.error(schema.failure(), QStringLiteral("reading the table sessions"));
    }
    SqliteTransaction transaction(fresh);
    if (!transaction.begun())
        return transaction.begun().error();
    SqliteStatement insert(fresh, insertRow);

    Salvage salvage;
    qint64 from = fromId;
    for (;;) {
        SqliteStatement read(damaged, readRows);
        read.bind(1, from);
        std::optional<qint64> last;
        std::optional<Error> failure;
        for (;;) {
            const Result<bool> row = read.step();
            if (!row) {
                failure = row.error();
                break;
            }
            if (!*row)
                break;
            for (int column = 0; column < columnCount; ++column)
                insert.bindColumn(column + 1, read, column);
            if (Result<void> inserted = insert.run(); !inserted)
                return inserted.error();
            insert.reset();
            last = read.int64At(0);
            ++salvage.rows;
        }
        if (!failure)
            break;
        if (++salvage.damagedRanges > maxDamagedRanges)
            break;
        const qint64 bad = last ? *last + (*last < maxId ? 1 : 0) : from;
        const std::optional<qint64> resume = resumeAfter(damaged, bad);
        if (!resume)
            break;
        from = *resume;
    }
    if (Result<void> committed = transaction.commit(); !committed)
        return committed.error();
    return salvage;
}

} // namespace kv
