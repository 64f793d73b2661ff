#include "counter_app/core/store/CarriedRows.h"

#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"

#include <QList>
#include <QTime>

#include <optional>

namespace kv {

namespace {
// The lacking rows are written in transactions of this many: one commit each, and no more
// of them in memory however large the file.
constexpr qsizetype batchRows = 1000;

// The block a row holds: blockduration is the time of day of its length, so the end follows.
std::optional<SessionBlock> blockOf(const SqliteStatement& row) {
    SessionBlock block;
    block.id = row.int64At(0);
    block.sessionId = row.int64At(1);
    block.sessionBlock = row.int64At(2);
    block.start = SessionBlock::parseDateTime(row.textAt(3));
    if (!block.start.isValid())
        return std::nullopt;
    const QTime duration = QTime::fromString(row.textAt(4), QStringLiteral("hh:mm:ss.zzz"));
    block.end = block.start.addMSecs(duration.isValid() ? duration.msecsSinceStartOfDay() : 0);
    block.inBytes = row.int64At(5);
    block.outBytes = row.int64At(6);
    return block;
}
} // namespace

Result<qint64> CarriedRows::carry(SqliteDatabase& from, SqliteDatabase& into) {
    SqliteStatement read(from, "SELECT id, session_id, session_block, blockdate, blockduration, inbytes, outbytes,"
                               " blockmonth FROM sessions ORDER BY id");
    SessionTable table(into);
    QList<SessionBlock> lacking;
    qint64 written = 0;
    const auto writeLacking = [&]() -> Result<void> {
        const Result<qint64> stored = table.writeRecovered(lacking);
        if (!stored)
            return stored.error();
        written += *stored;
        lacking.clear();
        return {};
    };
    for (;;) {
        const Result<bool> row = read.step();
        if (!row)
            return row.error();
        if (!*row)
            break;
        // Looked up by the row's own columns: a time read and written again for every row of
        // a large file would cost more than the lookup.
        const Result<std::optional<SessionTable::Numbers>> holder =
            table.holderOf(read.textAt(3), read.int64At(7), read.int64At(5), read.int64At(6));
        if (!holder)
            return holder.error();
        if (*holder)
            continue;
        const std::optional<SessionBlock> block = blockOf(read);
        if (!block)
            continue;
        lacking.append(*block);
        if (lacking.size() >= batchRows) {
            if (Result<void> stored = writeLacking(); !stored)
                return stored.error();
        }
    }
    if (!lacking.isEmpty()) {
        if (Result<void> stored = writeLacking(); !stored)
            return stored.error();
    }
    return written;
}

} // namespace kv
