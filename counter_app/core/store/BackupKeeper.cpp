#include "counter_app/core/store/BackupKeeper.h"

#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/Clock.h"
#include "platform/FolderEntry.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace kv {

using platform::FolderEntry;

void BackupKeeper::refresh(SessionStoreWorker::Lacking lacking) {
    // On the worker: a copy of a large table takes a second, too long for the tick.
    m_worker.refreshBackup(lacking);
}

// The backup copy as the last refresh left it. A refresh that was killed while it wrote
// into the copy in place left its journal or log beside it: opening the copy through SQLite
// takes in what was committed and drops the rest, and the copy is kept with a rollback
// journal, so what is left beside it then is stale and goes.
void BackupKeeper::settle() {
    const QString backup = m_files.backup();
    const QStringList companions = SessionFiles::companionsOf(backup);
    // An empty journal is no leftover: it holds the name (SharedFolderEntries::holdJournalNames).
    const QString journal = backup + QStringLiteral("-journal");
    if (std::none_of(companions.begin(), companions.end(), [&](const QString& path) {
            const FolderEntry entry = FolderEntry::at(path);
            return entry.exists() && (path != journal || entry.size > 0);
        }))
        return;
    const FolderEntry copy = FolderEntry::at(backup);
    if (!copy.exists()) {
        m_files.keepOrphanedCompanions(backup, SessionFiles::stampOf(m_clock.now()));
        return;
    }
    if (!copy.isFile())
        return;
    {
        SqliteDatabase db;
        if (!db.open(backup, SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs))
            return;
        // A statement of its own, done before the mode changes: a read still open keeps the
        // mode as it is.
        if (!SqliteStatement(db, "SELECT COUNT(*) FROM sqlite_schema").step())
            return;
        if (!db.exec("PRAGMA journal_mode=DELETE"))
            return;
    }
    // A journal that was hot has been played back and removed by SQLite.
    for (const QString& companion : companions) {
        if (companion != journal && FolderEntry::at(companion).isFile())
            QFile::remove(companion);
    }
}

std::unique_ptr<ScratchFile> BackupKeeper::restoredCopy(SqliteDatabase& table, SqliteDatabase* replaced) {
    m_worker.wait();
    const QString backup = m_files.backup();
    if (!FolderEntry::at(backup).isFile())
        return {};
    Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("restore"));
    if (!scratch)
        return {};
    const QString& restored = (*scratch)->path();
    {
        SqliteDatabase source;
        if (!source.open(backup, SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs))
            return {};
        if (!SessionRepair::backup(source, restored, m_busyTimeoutMs))
            return {};
    }
    // A damaged copy never takes the place of a table that may still be repairable.
    if (!SessionRepair::verifies(restored, m_busyTimeoutMs))
        return {};
    // The rows the table that gives way holds beyond the copy's last row (it is refreshed in
    // the background, so it may be some rows behind) stay in the visible history, as far as
    // they can still be read.
    SqliteDatabase* givingWay = replaced ? replaced : (table.isOpen() ? &table : nullptr);
    if (givingWay) {
        SqliteDatabase copy;
        if (copy.open(restored, SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs)) {
            const Result<SessionTable::Numbers> last = SessionTable(copy).lastNumbers();
            if (last && last->id < std::numeric_limits<qint64>::max())
                (void)SessionRepair::copyReadableRows(*givingWay, copy, last->id + 1);
        }
    }
    return std::move(*scratch);
}

} // namespace kv
