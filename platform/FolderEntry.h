#pragma once

#include "platform/Result.h"
#include "platform/UniqueFd.h"

#include <QString>

namespace kv::platform {

// What stands at a name in a folder, seen without following a symbolic link. In a folder
// that every user of the machine writes into, any of them may have put a link there to a
// file of someone else; code that works in such a folder looks at the entry itself.
struct FolderEntry {
    enum class Kind { Missing, File, Folder, Link, Other };

    Kind kind = Kind::Missing;
    bool ownedByThisUser = false; // by the effective user of this process
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;

    static FolderEntry at(const QString& path);

    bool exists() const { return kind != Kind::Missing; }
    bool isFile() const { return kind == Kind::File; }
    // Both name one and the same file: a name that now leads to another file, or to none,
    // has been replaced or deleted meanwhile.
    bool sameFileAs(const FolderEntry& other) const {
        return exists() && other.exists() && device == other.device && inode == other.inode;
    }
};

// Gives the entry itself (never what a link points to) a name that must be free: false,
// with nothing changed, when something already stands there.
Result<bool> renameToFreeName(const QString& from, const QString& to);
// Gives the entry itself the name `to`, in place of whatever stood there.
Result<void> renameOver(const QString& from, const QString& to);
// Whether this process may rename, replace or remove the entry at path: in a folder with the
// sticky bit only the entry's owner, the folder's owner and the administrator may.
bool mayReplace(const QString& path);
// A new empty file, made by this process alone: fails when anything stands at the name,
// a link or a file that another user put there included. Read and write for every user,
// as far as the process's file mode mask and the folder's default access list let through.
Result<UniqueFd> createNewFile(const QString& path);

// The content of the regular file at `from` in a new file at `to`, made as createNewFile makes
// it, and put on the disk. Anything but a regular file at `from` is refused without being
// opened for reading or followed.
Result<void> copyToNewFile(const QString& from, const QString& to);
// Writes the content of the regular file at `from` into the regular file at `path`, in place
// through a descriptor, and cuts it to that length: the file keeps its owner and its access,
// where the folder lets only its owner replace it. Put on the disk before it returns.
Result<void> overwriteInPlace(const QString& path, const QString& from);
// Empties the regular file at path in place, on the disk before it returns.
Result<void> emptyInPlace(const QString& path);

// Creates the folder and its missing parents. The parents get rwxr-xr-x; the folder itself
// gets the same, or, when it is shared by every user of the machine, rwxrwxr-x with the
// sticky bit, so that each user may add entries and none may remove or replace another's.
Result<void> makeFolderWithParents(const QString& folder, bool sharedWithAllUsers);

} // namespace kv::platform
