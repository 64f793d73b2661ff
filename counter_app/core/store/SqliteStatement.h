#pragma once

#include "platform/Result.h"

#include <QString>

struct sqlite3_stmt;

namespace kv {

class SqliteDatabase;

// One prepared statement. A failed preparation or binding is reported by the next step,
// so callers check one result per statement.
class SqliteStatement final {
    Q_DISABLE_COPY_MOVE(SqliteStatement)

public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    // The same, kept prepared by the connection between runs (SqliteDatabase::keep).
    struct Kept {};
    SqliteStatement(SqliteDatabase& db, const char* sql, Kept);
    ~SqliteStatement();

    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, const QString& text);
    // Binds the value of a column of another statement's current row, type and all.
    SqliteStatement& bindColumn(int index, const SqliteStatement& row, int column);

    // true: a row is ready; false: the statement is done.
    Result<bool> step();
    // Steps until done, for statements without rows.
    Result<void> run();
    // Makes the statement ready to run again; the bindings stay.
    void reset();

    // Whether the text compiled; failure() then gives SQLite's result code.
    bool prepared() const { return m_statement != nullptr; }
    int failure() const { return m_failure; }

    bool isNullAt(int column) const;
    qint64 int64At(int column) const;
    QString textAt(int column) const;

private:
    SqliteDatabase& m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_failure = 0; // the first failed preparation or binding
    const char* m_keptAs = nullptr;
    QString m_sql;
};

} // namespace kv
