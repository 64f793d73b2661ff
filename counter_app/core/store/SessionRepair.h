#pragma once

#include "platform/Result.h"

#include <QString>

#include <limits>

namespace kv {

class SqliteDatabase;

// The heavy operations on whole database files: copies through SQLite's online backup,
// the index rebuild, and the salvage of a damaged table into a fresh file.
class SessionRepair final {
public:
    // How the copy keeps its rollback journal: removed after each transaction, or emptied
    // and left, so that the name stays taken in a folder that every user writes into.
    // Unchanged: a file written in place keeps the journal mode it has.
    enum class Journal { Removed, Kept, Unchanged };
    // Copies the whole database of source into the file at destination, created when
    // missing. The backup takes a consistent picture of a database in use, and the
    // destination's own journal leaves the old or the new copy after a crash. The copy
    // keeps a rollback journal, whatever the source's mode.
    static Result<void> backup(SqliteDatabase& source, const QString& destination, int busyTimeoutMs,
                               Journal journal = Journal::Removed);
    // Whether the file holds the table sessions and passes PRAGMA integrity_check.
    static bool verifies(const QString& path, int busyTimeoutMs);

    // The repair that keeps the file: every index rebuilt from the table.
    static Result<void> reindex(SqliteDatabase& db);

    struct Salvage {
        qint64 rows = 0;       // rows copied
        int damagedRanges = 0; // stretches of ids that could not be read
    };
    // Copies every row of the table sessions from `fromId` on that can still be read into
    // fresh, whose table must exist and hold no row from that id on. Reading goes on behind
    // a damaged stretch. An error only when not even the start of the table can be read.
    static Result<Salvage> copyReadableRows(SqliteDatabase& damaged, SqliteDatabase& fresh,
                                            qint64 fromId = std::numeric_limits<qint64>::min());
};

} // namespace kv
