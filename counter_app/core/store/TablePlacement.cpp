#include "counter_app/core/store/TablePlacement.h"

#include "counter_app/core/store/ScratchFile.h"
#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "platform/Clock.h"
#include "platform/FolderEntry.h"

#include <memory>

namespace kv {

using platform::FolderEntry;

QString TablePlacement::stamp() const {
    return SessionFiles::stampOf(m_clock.now());
}

Result<void> TablePlacement::openNewTable(SqliteDatabase& fresh, const QString& path) const {
    if (Result<void> opened = fresh.open(path, SqliteDatabase::OpenMode::Create, m_busyTimeoutMs); !opened)
        return opened;
    return SessionTable(fresh).create();
}

// The finished file takes the table's place. Where the folder lets only the table's owner
// replace it, its content is written into the table instead: the start of any user, not that
// owner's alone, brings the table back.
Result<void> TablePlacement::putInPlace(ScratchFile& finished) const {
    const QString data = m_files.data();
    if (FolderEntry::at(data).isFile() && !platform::mayReplace(data)) {
        if (Result<QString> kept = m_files.keepCopy(data, stamp()); !kept)
            return kept.error();
        return m_files.writeInPlace(data, finished.path(), m_busyTimeoutMs);
    }
    if (Result<QString> replaced = m_files.replace(data, finished.path(), stamp()); !replaced)
        return replaced.error();
    finished.placed();
    return {};
}

Result<void> TablePlacement::emptyTableInPlace() const {
    const Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("rebuild"));
    if (!scratch)
        return scratch.error();
    {
        SqliteDatabase fresh;
        if (Result<void> created = openNewTable(fresh, (*scratch)->path()); !created)
            return created;
    }
    return m_files.writeInPlace(m_files.data(), (*scratch)->path(), m_busyTimeoutMs);
}

Result<void> TablePlacement::makeRoom(const QString& path) const {
    if (!FolderEntry::at(path).exists()) {
        m_files.keepOrphanedCompanions(path, stamp());
        return {};
    }
    if (!SessionFiles::holdsData(path)) {
        SessionFiles::removeWithCompanions(path);
        return {};
    }
    // Another user's file, which the folder keeps where it is: its content is kept, and what
    // takes its place is written into it.
    if (FolderEntry::at(path).isFile() && !platform::mayReplace(path)) {
        const Result<QString> kept = m_files.keepCopy(path, stamp());
        if (!kept)
            return kept.error();
        return {};
    }
    const Result<QString> moved = m_files.moveAside(path, stamp());
    if (!moved)
        return moved.error();
    return {};
}

} // namespace kv
