/*
 * Wraps one SQLite prepared statement. The constructors prepare it or take a kept one, each bind
 * records only the first failure, and step reports that failure instead of running. The destructor
 * gives a kept statement back to the connection or finalizes it.
 */
#include "counter_app/core/store/SqliteStatement.h"

#include "counter_app/core/store/SqliteDatabase.h"

#include <sqlite3.h>

namespace kv {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql)
    : m_db(db)
    , m_sql(QString::fromUtf8(sql)) {
    if (!db.isOpen()) {
        m_failure = SQLITE_MISUSE;
        return;
    }
    // A length of -1 makes SQLite read the text up to its terminating zero.
    const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &m_statement, nullptr);
    if (rc != SQLITE_OK)
        m_failure = rc;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql, Kept)
    : m_db(db)
    , m_keptAs(sql)
    , m_sql(QString::fromUtf8(sql)) {
    if (!db.isOpen()) {
        m_failure = SQLITE_MISUSE;
        return;
    }
    // A statement kept by an earlier instance with the same text is used again. Only when none is
    // kept is it prepared, marked persistent since it outlives this object.
    m_statement = db.takeKept(sql);
    if (m_statement)
        return;
    const int rc = sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK)
        m_failure = rc;
}

SqliteStatement::~SqliteStatement() {
    // A statement that never prepared stays null and is finalized, which SQLite accepts as a
    // no-op.
    if (m_keptAs && m_statement)
        m_db.keep(m_keptAs, m_statement);
    else
        sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
    if (m_failure == 0) {
        const int rc = sqlite3_bind_int64(m_statement, index, value);
        if (rc != SQLITE_OK)
            m_failure = rc;
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text) {
    if (m_failure == 0) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed at the end of this
        // block.
        const int rc =
            sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            m_failure = rc;
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindColumn(int index, const SqliteStatement& row, int column) {
    if (m_failure == 0) {
        const int rc = sqlite3_bind_value(m_statement, index, sqlite3_column_value(row.m_statement, column));
        if (rc != SQLITE_OK)
            m_failure = rc;
    }
    return *this;
}

Result<bool> SqliteStatement::step() {
    if (m_failure != 0) {
        // Without an open connection there is no error message to ask for, so a plain one is
        // given.
        if (!m_db.isOpen())
            return Error::failed(QStringLiteral("the database is not open"));
        return m_db.error(m_failure, m_sql);
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return m_db.error(rc, m_sql);
}

Result<void> SqliteStatement::run() {
    for (;;) {
        const Result<bool> row = step();
        if (!row)
            return row.error();
        if (!*row)
            return {};
    }
}

void SqliteStatement::reset() {
    if (m_statement)
        sqlite3_reset(m_statement);
}

bool SqliteStatement::isNullAt(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64At(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::textAt(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // SQL NULL yields a null pointer and an empty QString. The byte count is read after the text
    // so that it counts UTF-8 bytes.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

} // namespace kv
