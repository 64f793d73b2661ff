#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

// One connection to an SQLite file, closed with its owner. Errors carry a code that
// tells damage (BadFormat) and a lock held by someone else for longer than the busy
// timeout (Busy) apart from everything else, since the store treats the three
// differently.
class SqliteDatabase final {
    Q_DISABLE_COPY_MOVE(SqliteDatabase)

public:
    enum class OpenMode { ReadWrite, Create };

    SqliteDatabase() = default;
    ~SqliteDatabase();

    // Symbolic links are refused: the folder is writable by every user of the machine.
    Result<void> open(const QString& path, OpenMode mode, int busyTimeoutMs);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

    // Statements without results, separated by semicolons.
    Result<void> exec(const char* sql);
    // What PRAGMA integrity_check finds; empty when the file verifies.
    Result<QStringList> integrityProblems();

    // Statements run again and again (the sums after every block) stay prepared between
    // runs: taken, and kept again once done; finalized before the connection closes.
    sqlite3_stmt* takeKept(const char* sql);
    void keep(const char* sql, sqlite3_stmt* statement);

    // An error for a result code of this connection, with its message.
    Error error(int rc, const QString& what) const;
    static Error errorFor(int rc, const QString& message);

private:
    sqlite3* m_db = nullptr;
    QString m_path;
    std::map<std::string, sqlite3_stmt*> m_kept;
};

} // namespace kv
