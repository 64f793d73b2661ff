#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

struct sqlite3;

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

    // An error for a result code of this connection, with its message.
    Error error(int rc, const QString& what) const;
    static Error errorFor(int rc, const QString& message);

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

} // namespace kv
