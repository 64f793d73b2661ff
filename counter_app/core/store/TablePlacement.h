#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv {

namespace platform {
class Clock;
} // namespace platform

class ScratchFile;
class SessionFiles;
class SqliteDatabase;

// What takes the table's place, and what it replaces: nothing stored is ever deleted here.
// A file that gives way is moved aside under a name with the time stamp; another user's,
// which the sticky folder keeps in place, is copied there and takes the new content in
// place, so that no user's blocks wait for that user.
class TablePlacement final {
    Q_DISABLE_COPY_MOVE(TablePlacement)

public:
    TablePlacement(const SessionFiles& files, const platform::Clock& clock, int busyTimeoutMs)
        : m_files(files)
        , m_clock(clock)
        , m_busyTimeoutMs(busyTimeoutMs) {}

    // A new, empty session table in the file at path, open in fresh.
    Result<void> openNewTable(SqliteDatabase& fresh, const QString& path) const;
    Result<void> putInPlace(ScratchFile& finished) const;
    // An empty table written into the table's file, which stands where it is.
    Result<void> emptyTableInPlace() const;
    // The file at path (the table or its backup) out of the way of a new table.
    Result<void> makeRoom(const QString& path) const;

private:
    QString stamp() const;

    const SessionFiles& m_files;
    const platform::Clock& m_clock;
    const int m_busyTimeoutMs;
};

} // namespace kv
