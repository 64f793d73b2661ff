/*
 * Copies a table file that went away into a scratch file through SQLite's online backup when
 * constructed, keeping the scratch file only when that backup succeeded, and later carries from
 * that copy the rows the table now at the path lacks.
 */
#include "counter_app/core/store/KeptRows.h"

#include "counter_app/core/store/CarriedRows.h"
#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SqliteDatabase.h"

namespace kv {

KeptRows::KeptRows(SqliteDatabase& gone, const SessionFiles& files, int busyTimeoutMs)
    : m_busyTimeoutMs(busyTimeoutMs) {
    Result<std::unique_ptr<ScratchFile>> scratch = files.makeScratch(QStringLiteral("kept"));
    if (!scratch) {
        m_taken = scratch.error();
        return;
    }
    // The online backup reads a consistent picture, the log's last transactions included.
    m_taken = SessionRepair::backup(gone, (*scratch)->path(), busyTimeoutMs);
    if (m_taken)
        m_copy = std::move(*scratch);
}

KeptRows::~KeptRows() = default;

Result<qint64> KeptRows::carryInto(SqliteDatabase& table) {
    // No copy was taken, so nothing is carried and zero rows are reported; the reason stays in
    // taken().
    if (!m_copy)
        return qint64(0);
    SqliteDatabase copy;
    if (Result<void> opened = copy.open(m_copy->path(), SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs); !opened)
        return opened.error();
    return CarriedRows::carry(copy, table);
}

} // namespace kv
