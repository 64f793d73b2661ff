#include "counter_app/core/store/RegularFileVfs.h"

#include "platform/FolderEntry.h"

#include <QFile>

#include <sqlite3.h>

namespace kv {

namespace {
constexpr char vfsName[] = "kv-regular-files";

sqlite3_vfs* defaultVfs = nullptr;
sqlite3_vfs regularVfs{};

using platform::FolderEntry;

// Whether a regular file stands at the name, looked at without opening it or following a
// link; made here when the name is free and a file is to be made there.
bool regularAt(const QString& path, bool create) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const FolderEntry entry = FolderEntry::at(path);
        if (entry.exists())
            return entry.isFile();
        if (!create)
            return false; // SQLite would fail to open it as well
        // New, so no lock of this process is on it that closing it could drop. SQLite gives a
        // journal or a log the database's mode itself.
        if (platform::createNewFile(path))
            return true;
    }
    return false;
}

// The index of a write-ahead log is opened by SQLite's own file layer, not through xOpen: it is
// looked at with its log, which SQLite opens just before it.
QString logIndexOf(const QString& log) {
    const QString suffix = QStringLiteral("-wal");
    if (!log.endsWith(suffix))
        return {};
    return log.chopped(suffix.size()) + QStringLiteral("-shm");
}

int openRegular(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (name) { // a temporary file without a name is SQLite's own
        const QString path = QFile::decodeName(name);
        bool usable = regularAt(path, (flags & SQLITE_OPEN_CREATE) != 0);
        if (usable && (flags & SQLITE_OPEN_WAL) != 0) {
            const QString index = logIndexOf(path);
            usable = index.isEmpty() || regularAt(index, true);
        }
        if (!usable) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
    }
    return defaultVfs->xOpen(defaultVfs, name, file, flags, outFlags);
}

// SQLite removes a rollback journal to end a transaction, and a log whose last connection
// closes. In the shared folder the journal's name is held by a file (SessionStore) that may be
// another user's, which the sticky folder lets this user write but not remove: it is emptied
// in place instead, which ends the transaction as well (an empty journal is never played
// back), as SQLite's own journal_mode=TRUNCATE does.
int removeOrEmpty(sqlite3_vfs* /*vfs*/, const char* name, int syncFolder) {
    const int rc = defaultVfs->xDelete(defaultVfs, name, syncFolder);
    if (rc != SQLITE_IOERR_DELETE || !name)
        return rc;
    const QString path = QFile::decodeName(name);
    if (platform::mayReplace(path) || !FolderEntry::at(path).isFile())
        return rc;
    return platform::emptyInPlace(path) ? SQLITE_OK : rc;
}

bool registerVfs() {
    defaultVfs = sqlite3_vfs_find(nullptr);
    if (!defaultVfs)
        return false;
    regularVfs = *defaultVfs;
    regularVfs.pNext = nullptr;
    regularVfs.zName = vfsName;
    regularVfs.xOpen = openRegular;
    regularVfs.xDelete = removeOrEmpty;
    return sqlite3_vfs_register(&regularVfs, 0) == SQLITE_OK;
}
} // namespace

const char* regularFileVfs() {
    static const bool registered = registerVfs();
    return registered ? vfsName : nullptr;
}

} // namespace kv
