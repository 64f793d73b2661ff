#pragma once

#include "platform/Result.h"

namespace kv {

class SqliteDatabase;

// The rows of one file of the table that another file of it lacks, carried over: what a
// table that gives way to another file still holds, and what a backup copy holds that the
// table lost, is never dropped with it. A row counts as held when the other file has the
// same block as a block brought back by its journal is found (SessionTable::holderOf):
// begun at the same moment, with at least its totals. A lacking row is stored as such a
// block is, under its own number where that is free.
class CarriedRows final {
public:
    // Gives how many rows were written into `into`. A row whose start cannot be read as a
    // time is no block of this program's and stays where it is.
    static Result<qint64> carry(SqliteDatabase& from, SqliteDatabase& into);
};

} // namespace kv
