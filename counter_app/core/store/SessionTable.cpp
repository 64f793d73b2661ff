#include "counter_app/core/store/SessionTable.h"

#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "counter_app/core/store/SqliteTransaction.h"

namespace kv {

namespace {
// SQLite keeps 64-bit integers in INTEGER columns and the times as ISO 8601 text. The id
// column is an alias of the row id, which makes it the unique primary key.
//
// The sums read only their covering indexes, which hold every column their statements name:
// on a table of years the rows of one month lie scattered over the whole file, and reading
// them took milliseconds per sum. The four single-column indexes stay as the file's users
// know them.
constexpr const char* sumIndexStatements =
    "CREATE INDEX IF NOT EXISTS month_sums ON sessions (blockmonth, blockdate, sumbytes, inbytes, outbytes);"
    "CREATE INDEX IF NOT EXISTS week_sums ON sessions (blockyear, blockmonth, blockweek, sumbytes, inbytes, outbytes);";
constexpr const char* createStatements =
    "CREATE TABLE IF NOT EXISTS sessions (  id INTEGER NOT NULL,  session_id INTEGER,  session_block INTEGER,"
    "  blockdate TEXT,  blockduration TEXT,  blockyear SMALLINT,  blockmonth SMALLINT,  blockweek SMALLINT,"
    "  blockday SMALLINT,  inbytes INTEGER,  outbytes INTEGER,  sumbytes INTEGER,  PRIMARY KEY (id));"
    "CREATE INDEX IF NOT EXISTS blockyear ON sessions (blockyear);"
    "CREATE INDEX IF NOT EXISTS blockmonth ON sessions (blockmonth);"
    "CREATE INDEX IF NOT EXISTS blockweek ON sessions (blockweek);"
    "CREATE INDEX IF NOT EXISTS blockday ON sessions (blockday);";

Result<SessionSums> readSums(SqliteStatement& query) {
    const Result<bool> row = query.step();
    if (!row)
        return row.error();
    // SUM over no rows is NULL: the sums of an empty selection are 0.
    SessionSums sums;
    if (*row && !query.isNullAt(0)) {
        sums.sum = query.int64At(0);
        sums.in = query.int64At(1);
        sums.out = query.int64At(2);
    }
    return sums;
}
} // namespace

Result<void> SessionTable::create() {
    SqliteTransaction transaction(m_db);
    if (!transaction.begun())
        return transaction.begun();
    if (Result<void> created = m_db.exec(createStatements); !created)
        return created;
    if (Result<void> indexed = m_db.exec(sumIndexStatements); !indexed)
        return indexed;
    return transaction.commit();
}

Result<void> SessionTable::addSumIndexes() {
    SqliteTransaction transaction(m_db);
    if (!transaction.begun())
        return transaction.begun();
    if (Result<void> indexed = m_db.exec(sumIndexStatements); !indexed)
        return indexed;
    return transaction.commit();
}

Result<bool> SessionTable::exists() {
    SqliteStatement query(m_db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'sessions'");
    return query.step();
}

Result<SessionTable::Numbers> SessionTable::lastNumbers() {
    SqliteStatement query(m_db, "SELECT id, session_id, session_block FROM sessions ORDER BY id DESC LIMIT 1");
    const Result<bool> row = query.step();
    if (!row)
        return row.error();
    Numbers numbers;
    if (*row) {
        numbers.id = query.int64At(0);
        numbers.sessionId = query.int64At(1);
        numbers.sessionBlock = query.int64At(2);
    }
    return numbers;
}

Result<void> SessionTable::insert(const SessionBlock& block) {
    const BlockDate date = block.date();
    SqliteStatement insert(m_db, "INSERT INTO sessions (id, session_id, session_block, blockdate, blockduration,"
                                 " blockyear, blockmonth, blockweek, blockday, inbytes, outbytes, sumbytes)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    insert.bind(1, block.id)
        .bind(2, block.sessionId)
        .bind(3, block.sessionBlock)
        .bind(4, block.blockdateText())
        .bind(5, block.blockdurationText())
        .bind(6, date.year)
        .bind(7, date.month)
        .bind(8, date.week)
        .bind(9, date.day)
        .bind(10, block.inBytes)
        .bind(11, block.outBytes)
        .bind(12, block.sumBytes());
    return insert.run();
}

Result<void> SessionTable::write(SessionBlock& block) {
    SqliteTransaction transaction(m_db);
    if (!transaction.begun())
        return transaction.begun();
    SessionBlock stored = block;
    if (Result<void> placed = place(stored); !placed)
        return placed;
    if (Result<void> committed = transaction.commit(); !committed)
        return committed;
    block = stored;
    return {};
}

Result<void> SessionTable::place(SessionBlock& block) {
    SqliteStatement holder(m_db, "SELECT blockdate, inbytes, outbytes FROM sessions WHERE id = ?1");
    holder.bind(1, block.id);
    const Result<bool> taken = holder.step();
    if (!taken)
        return taken.error();
    // The same block began at the same moment, and its totals only grow while it runs.
    const bool sameBlock = *taken && holder.textAt(0) == block.blockdateText() && holder.int64At(1) <= block.inBytes &&
                           holder.int64At(2) <= block.outBytes;
    if (sameBlock) {
        if (holder.int64At(1) + holder.int64At(2) < block.sumBytes()) {
            SqliteStatement update(m_db, "UPDATE sessions SET blockduration = ?2, inbytes = ?3, outbytes = ?4,"
                                         " sumbytes = ?5 WHERE id = ?1");
            update.bind(1, block.id)
                .bind(2, block.blockdurationText())
                .bind(3, block.inBytes)
                .bind(4, block.outBytes)
                .bind(5, block.sumBytes());
            if (Result<void> updated = update.run(); !updated)
                return updated;
        }
        return {};
    }

    if (*taken) {
        // Another instance wrote a block under this number since we counted: take the
        // next free one, and the session number moves with it.
        SqliteStatement highest(m_db, "SELECT MAX(id) FROM sessions");
        const Result<bool> row = highest.step();
        if (!row)
            return row.error();
        const qint64 id = highest.int64At(0) + 1;
        block.sessionId += id - block.id;
        block.id = id;
    }
    return insert(block);
}

Result<std::optional<SessionTable::Numbers>> SessionTable::holderOf(const SessionBlock& block) {
    return holderOf(block.blockdateText(), block.date().month, block.inBytes, block.outBytes);
}

Result<std::optional<SessionTable::Numbers>> SessionTable::holderOf(const QString& blockdate, qint64 month,
                                                                    qint64 inBytes, qint64 outBytes) {
    // A row that began at the same moment with at least these totals is this block, written
    // after the snapshot. The month and the start lead the month's covering index, so a
    // table of years answers at once; kept prepared, since every row of a file may ask.
    SqliteStatement same(m_db,
                         "SELECT id, session_id, session_block FROM sessions"
                         " WHERE blockmonth = ?4 AND blockdate = ?1 AND inbytes >= ?2 AND outbytes >= ?3 LIMIT 1",
                         SqliteStatement::Kept{});
    same.bind(1, blockdate).bind(2, inBytes).bind(3, outBytes).bind(4, month);
    const Result<bool> found = same.step();
    if (!found)
        return found.error();
    if (!*found)
        return std::optional<Numbers>();
    return std::optional<Numbers>(Numbers{same.int64At(0), same.int64At(1), same.int64At(2)});
}

Result<void> SessionTable::writeRecovered(SessionBlock& block) {
    const Result<std::optional<Numbers>> holder = holderOf(block);
    if (!holder)
        return holder.error();
    if (*holder) {
        block.id = (*holder)->id;
        block.sessionId = (*holder)->sessionId;
        return {};
    }
    return write(block);
}

Result<qint64> SessionTable::writeRecovered(QList<SessionBlock>& blocks) {
    SqliteTransaction transaction(m_db);
    if (!transaction.begun())
        return transaction.begun().error();
    qint64 written = 0;
    for (SessionBlock& block : blocks) {
        const Result<std::optional<Numbers>> holder = holderOf(block);
        if (!holder)
            return holder.error();
        if (*holder)
            continue;
        if (Result<void> placed = place(block); !placed)
            return placed.error();
        ++written;
    }
    if (Result<void> committed = transaction.commit(); !committed)
        return committed.error();
    return written;
}

Result<SessionSums> SessionTable::monthSums(QDate anyDayOfMonth) {
    // The calendar month by blockdate: blockyear is the ISO week's year, which around the
    // turn of the year names the neighbouring year, so it cannot pick a calendar month.
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    const QString midnight = QStringLiteral(" 00:00:00.000");
    const QString from = first.toString(QStringLiteral("yyyy-MM-dd")) + midnight;
    const QString to = first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")) + midnight;
    SqliteStatement query(m_db,
                          "SELECT SUM(sumbytes), SUM(inbytes), SUM(outbytes) FROM sessions"
                          " WHERE blockmonth = ?1 AND blockdate >= ?2 AND blockdate < ?3",
                          SqliteStatement::Kept{});
    query.bind(1, first.month()).bind(2, from).bind(3, to);
    return readSums(query);
}

Result<SessionSums> SessionTable::weekSums(int year, int month, int week) {
    SqliteStatement query(m_db,
                          "SELECT SUM(sumbytes), SUM(inbytes), SUM(outbytes) FROM sessions"
                          " WHERE blockyear = ?1 AND blockmonth = ?2 AND blockweek = ?3",
                          SqliteStatement::Kept{});
    query.bind(1, year).bind(2, month).bind(3, week);
    return readSums(query);
}

Result<void> SessionTable::deleteAll() {
    return m_db.exec("DELETE FROM sessions");
}

} // namespace kv
