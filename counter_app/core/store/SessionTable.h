#pragma once

#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionSums.h"
#include "platform/Result.h"

#include <QList>

#include <optional>

namespace kv {

class SqliteDatabase;

// The statements on the table sessions over one open connection.
class SessionTable final {
public:
    struct Numbers {
        qint64 id = 0;
        qint64 sessionId = 0;
        qint64 sessionBlock = 0;
    };

    explicit SessionTable(SqliteDatabase& db)
        : m_db(db) {}

    // The table with its unique primary key and its four indexes, in one transaction;
    // what already exists is left as it is.
    Result<void> create();
    Result<bool> exists();
    // The two covering indexes of the week and month sums, for tables made before them.
    Result<void> addSumIndexes();
    // The numbers of the row with the highest id; zeros for an empty table.
    Result<Numbers> lastNumbers();

    // Stores the block in one transaction. Its id may already be taken: by this very
    // block (a second write of a block that runs on; the row then takes the larger
    // totals), or by a block of another instance sharing the database, in which case the
    // block moves to the next free id, and block.id and block.sessionId tell where.
    Result<void> write(SessionBlock& block);
    // The same for a block brought back by the journal, which may have been stored after
    // its last snapshot, under this id or another: then nothing is written.
    Result<void> writeRecovered(SessionBlock& block);
    // The row that holds the block as it stood at a snapshot: one that began at the same
    // moment with at least these totals. nullopt when there is none.
    Result<std::optional<Numbers>> holderOf(const SessionBlock& block);
    // The same by the columns of a stored row: its blockdate and blockmonth as they stand.
    Result<std::optional<Numbers>> holderOf(const QString& blockdate, qint64 month, qint64 inBytes, qint64 outBytes);
    // Blocks brought back from another file of the table, each as writeRecovered stores it,
    // in one transaction. Gives how many were written.
    Result<qint64> writeRecovered(QList<SessionBlock>& blocks);

    // The sums over the rows of a calendar month (every row whose blockdate lies in it).
    Result<SessionSums> monthSums(QDate anyDayOfMonth);
    // The sums over the rows with these blockyear, blockmonth and blockweek.
    Result<SessionSums> weekSums(int year, int month, int week);

    Result<void> deleteAll();

private:
    Result<void> insert(const SessionBlock& block);
    // write() within a transaction that the caller holds.
    Result<void> place(SessionBlock& block);

    SqliteDatabase& m_db;
};

} // namespace kv
