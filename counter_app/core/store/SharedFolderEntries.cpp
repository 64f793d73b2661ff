#include "counter_app/core/store/SharedFolderEntries.h"

#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/StoreLog.h"
#include "platform/Clock.h"
#include "platform/FolderEntry.h"
#include "platform/SharedAccess.h"

namespace kv {

using platform::FolderEntry;

// SQLite takes a file at a database's rollback-journal name for the journal of a crash and
// opens no database without reading it. The table's name goes unused in write-ahead-log
// mode, and the backup's between its refreshes, so anyone could put a link there and keep
// every user but the administrator from the table or its copy. An empty file of this
// program's holds each name (SQLite leaves an empty journal alone, and the refreshes keep
// it), as the log files hold theirs.
void SharedFolderEntries::holdJournalNames() {
    for (const QString& database : {m_files.data(), m_files.backup()}) {
        const QString journal = database + QStringLiteral("-journal");
        if (FolderEntry::at(database).isFile() && !FolderEntry::at(journal).exists())
            (void)platform::createNewFile(journal);
    }
}

void SharedFolderEntries::clearForeignEntries() {
    QStringList names{m_files.data(), m_files.backup()};
    names += SessionFiles::companionsOf(m_files.data());
    names += SessionFiles::companionsOf(m_files.backup());
    names.append(m_files.lock());
    for (const QString& name : std::as_const(names)) {
        const FolderEntry entry = FolderEntry::at(name);
        // A folder in one of our places is an obstacle that stays (that file cannot be
        // opened); a link or a special file is someone else's entry under one of our names.
        if (entry.kind == FolderEntry::Kind::Folder)
            m_log.logOnce(StoreLog::openingPrefix, name, name + QStringLiteral(": a folder; left where it is"));
        if (entry.kind != FolderEntry::Kind::Link && entry.kind != FolderEntry::Kind::Other)
            continue;
        const QString what = entry.kind == FolderEntry::Kind::Link ? QStringLiteral(": a symbolic link, not followed")
                                                                   : QStringLiteral(": not a regular file");
        const Result<QString> moved = platform::mayReplace(name)
                                          ? m_files.moveEntryAside(name, SessionFiles::stampOf(m_clock.now()))
                                          : Result<QString>(Error::accessDenied(name));
        m_log.logOnce(StoreLog::openingPrefix, name,
                      name + what +
                          (moved ? QStringLiteral("; moved to ") + *moved : QStringLiteral("; left where it is")));
    }
}

void SharedFolderEntries::grantAccess() {
    // The folder first: what is made in it from then on inherits its default list. Nothing
    // above it is widened: the program's folders there stay the administrator's.
    QStringList items = {m_files.folder(), m_files.data(), m_files.backup(), m_files.lock()};
    items += SessionFiles::companionsOf(m_files.data());
    items += SessionFiles::companionsOf(m_files.backup());
    for (const QString& item : items) {
        if (!FolderEntry::at(item).exists())
            continue;
        // A link, or another user's item that does not grant it, is left as it is.
        if (Result<void> granted = m_share.grantUsersChangeAccess(item); !granted)
            m_log.logOnce(StoreLog::openingPrefix, item, granted.error().message);
    }
}

} // namespace kv
