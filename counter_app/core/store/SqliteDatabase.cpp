#include "counter_app/core/store/SqliteDatabase.h"

#include "counter_app/core/store/RegularFileVfs.h"
#include "counter_app/core/store/SqliteStatement.h"

#include <QFile>

#include <sqlite3.h>
#include <utility>

namespace kv {

SqliteDatabase::~SqliteDatabase() {
    close();
}

Result<void> SqliteDatabase::open(const QString& path, OpenMode mode, int busyTimeoutMs) {
    close();
    // SQLite opens the journal files beside the database without following links too, and
    // through regularFileVfs() none of them unless a regular file stands at its name.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;
    for (int attempt = 0;; ++attempt) {
        const platform::FolderEntry before = platform::FolderEntry::at(path);
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, regularFileVfs());
        if (rc != SQLITE_OK) {
            const QString message =
                path + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
            sqlite3_close(db);
            return errorFor(rc, message);
        }
        // The file the connection has is the one at the path before and after the opening,
        // unless another process replaced it right then: then once more.
        const platform::FolderEntry after = platform::FolderEntry::at(path);
        if (!after.sameFileAs(before) && before.exists() && attempt < 3) {
            sqlite3_close(db);
            continue;
        }
        sqlite3_busy_timeout(db, busyTimeoutMs);
        m_db = db;
        m_path = path;
        m_opened = after;
        return {};
    }
}

bool SqliteDatabase::stillAtPath() const {
    return m_db && platform::FolderEntry::at(m_path).sameFileAs(m_opened);
}

void SqliteDatabase::keepLogFiles() {
    int persist = 1;
    if (m_db)
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

void SqliteDatabase::noteLogFiles() {
    m_log = platform::FolderEntry::at(m_path + QStringLiteral("-wal"));
    m_logIndex = platform::FolderEntry::at(m_path + QStringLiteral("-shm"));
}

bool SqliteDatabase::logFilesStillAtPath() const {
    return platform::FolderEntry::at(m_path + QStringLiteral("-wal")).sameFileAs(m_log) ||
           platform::FolderEntry::at(m_path + QStringLiteral("-shm")).sameFileAs(m_logIndex);
}

void SqliteDatabase::handOver(SqliteDatabase& to) {
    to.close();
    to.m_db = std::exchange(m_db, nullptr);
    to.m_path = std::exchange(m_path, QString());
    to.m_opened = std::exchange(m_opened, platform::FolderEntry());
    to.m_log = std::exchange(m_log, platform::FolderEntry());
    to.m_logIndex = std::exchange(m_logIndex, platform::FolderEntry());
    to.m_kept = std::exchange(m_kept, {});
}

void SqliteDatabase::close() {
    for (const auto& [sql, statement] : m_kept)
        sqlite3_finalize(statement);
    m_kept.clear();
    if (!m_db)
        return;
    // close_v2 finishes the job itself once the last statement is gone, and the last
    // connection to a WAL file folds the log back into the file on its way out.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    m_opened = {};
    m_log = {};
    m_logIndex = {};
}

Result<void> SqliteDatabase::exec(const char* sql) {
    if (!m_db)
        return Error::failed(QStringLiteral("the database is not open"));
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return {};
    const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return errorFor(rc, m_path + QStringLiteral(": ") + text);
}

Result<QStringList> SqliteDatabase::integrityProblems() {
    SqliteStatement check(*this, "PRAGMA integrity_check");
    QStringList problems;
    for (;;) {
        const Result<bool> row = check.step();
        if (!row)
            return row.error();
        if (!*row)
            break;
        const QString line = check.textAt(0);
        if (line != QLatin1String("ok"))
            problems.append(line);
    }
    return problems;
}

sqlite3_stmt* SqliteDatabase::takeKept(const char* sql) {
    const auto kept = m_kept.find(sql);
    if (kept == m_kept.end())
        return nullptr;
    sqlite3_stmt* statement = kept->second;
    m_kept.erase(kept);
    return statement;
}

void SqliteDatabase::keep(const char* sql, sqlite3_stmt* statement) {
    // One prepared on a connection since closed, or a second copy, is not kept.
    if (!m_db || sqlite3_db_handle(statement) != m_db || m_kept.count(sql) > 0) {
        sqlite3_finalize(statement);
        return;
    }
    // Reset: a statement left on its row would hold its read transaction open.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_kept.emplace(sql, statement);
}

Error SqliteDatabase::error(int rc, const QString& what) const {
    const char* text = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    return errorFor(rc, what + QStringLiteral(": ") + QString::fromUtf8(text));
}

Error SqliteDatabase::errorFor(int rc, const QString& message) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error::badFormat(message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error{Error::Code::Busy, message};
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return Error::accessDenied(message);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
        return Error::io(message);
    default:
        return Error::failed(message);
    }
}

} // namespace kv
