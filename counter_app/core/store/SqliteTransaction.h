#pragma once

#include "counter_app/core/store/SqliteDatabase.h"

namespace kv {

// A write transaction that takes the write lock at its start (BEGIN IMMEDIATE), so it
// waits for another writer there, within the busy timeout, instead of failing halfway.
// Rolled back unless committed.
class SqliteTransaction final {
    Q_DISABLE_COPY_MOVE(SqliteTransaction)

public:
    explicit SqliteTransaction(SqliteDatabase& db)
        : m_db(db)
        , m_begun(db.exec("BEGIN IMMEDIATE")) {}
    ~SqliteTransaction() {
        if (m_begun && !m_done)
            (void)m_db.exec("ROLLBACK");
    }

    const Result<void>& begun() const { return m_begun; }
    Result<void> commit() {
        Result<void> done = m_db.exec("COMMIT");
        m_done = done.ok();
        return done;
    }

private:
    SqliteDatabase& m_db;
    Result<void> m_begun;
    bool m_done = false;
};

} // namespace kv
