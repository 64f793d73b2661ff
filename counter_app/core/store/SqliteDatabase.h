#pragma once

#include "platform/FolderEntry.h"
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

    // Symbolic links and anything but a regular file are refused, for the file and for its
    // journal files (regularFileVfs): the folder is writable by every user of the machine.
    Result<void> open(const QString& path, OpenMode mode, int busyTimeoutMs);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    // Whether the file at the path is still the one this connection has open: false once it
    // has been deleted, renamed or replaced by another file since the opening.
    bool stillAtPath() const;
    // The write-ahead log and its index stay when the last connection closes (emptied, not
    // removed): SQLite would remove them by their names, which by then may be another
    // file's, and a name left free in a folder every user writes into is a name anyone can
    // put a link at.
    void keepLogFiles();
    // Notes the write-ahead log and its index beside the file, which the connection has
    // open from here on, so that they are told apart from another file's later.
    void noteLogFiles();
    // Whether the log files at the path are still the ones noted: a file that replaced this
    // one by a rename left them behind, and they hold this one's last transactions.
    bool logFilesStillAtPath() const;
    // Gives the open connection, with its statements, to `to`; this one is closed after.
    void handOver(SqliteDatabase& to);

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
    platform::FolderEntry m_opened; // the file as it stood at the path when opened
    platform::FolderEntry m_log;    // its write-ahead log, once noted
    platform::FolderEntry m_logIndex;
    std::map<std::string, sqlite3_stmt*> m_kept;
};

} // namespace kv
