/*
 * Carries out file-system steps on entries named by path through POSIX calls, reporting each
 * failure as an Error built from errno and the path. Every path passes through QFile::encodeName
 * first. Copying, overwriting and emptying share two helpers: openRegular, which refuses links,
 * FIFOs and devices, and copyBytes, which streams one descriptor into another. Renaming comes in
 * two forms, one that never replaces a target and one that does.
 */
#include "platform/FolderEntry.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The regular file at path, never what a link leads to, and nothing that could hold the open
// up (a FIFO waits for a writer, a device may do anything on its open).
Result<UniqueFd> openRegular(const QString& path, int flags) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes it fail on a link in
    // the last component, so the fstat below checks the file actually opened.
    UniqueFd file(::open(native(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return systemError(errno, path);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return systemError(errno, path);
    if (!S_ISREG(st.st_mode))
        return Error::accessDenied(path + QStringLiteral(": not a regular file"));
    return file;
}

// Every byte of `from` into `to` at their current offsets; the length copied.
Result<qint64> copyBytes(int from, int to, const QString& what) {
    // Works from the current offsets, so fresh descriptors copy from byte 0. Interrupted calls are
    // retried and a short write continues where it stopped, so all bytes read are written before
    // the next read.
    char buffer[64 * 1024];
    qint64 copied = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemError(errno, what);
        if (got == 0)
            return copied;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return systemError(errno, what);
            done += put;
        }
        copied += got;
    }
}
} // namespace

FolderEntry FolderEntry::at(const QString& path) {
    FolderEntry entry;
    struct stat st {};
    // lstat does not follow links, so a link reports as Link; on failure the entry keeps its
    // default values.
    if (::lstat(native(path).constData(), &st) != 0)
        return entry;
    if (S_ISREG(st.st_mode))
        entry.kind = Kind::File;
    else if (S_ISDIR(st.st_mode))
        entry.kind = Kind::Folder;
    else if (S_ISLNK(st.st_mode))
        entry.kind = Kind::Link;
    else
        entry.kind = Kind::Other;
    entry.ownedByThisUser = st.st_uid == ::geteuid();
    entry.size = st.st_size;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    return entry;
}

Result<bool> renameToFreeName(const QString& from, const QString& to) {
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // RENAME_NOREPLACE fails with EEXIST rather than replacing, so a taken name gives false, not
    // an error.
    if (errno == EEXIST)
        return false;
    // Only EINVAL and ENOSYS, the flag or the call being unsupported, lead to the link fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return systemError(errno, from + QStringLiteral(": cannot be renamed to ") + to);
    // A file system that cannot rename without replacing: a second name, which is never
    // made over an existing one, then the first name goes.
    if (::link(source.constData(), target.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        return systemError(errno, from + QStringLiteral(": cannot be renamed to ") + to);
    }
    if (::unlink(source.constData()) != 0) {
        // errno is saved before the clean-up unlink can change it; removing the new name leaves
        // the file under its first name only.
        const int saved = errno;
        ::unlink(target.constData());
        return systemError(saved, from + QStringLiteral(": cannot be renamed to ") + to);
    }
    return true;
}

Result<void> renameOver(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return systemError(errno, from + QStringLiteral(": cannot take the place of ") + to);
    return {};
}

bool mayReplace(const QString& path) {
    struct stat entry {};
    if (::lstat(native(path).constData(), &entry) != 0)
        return errno == ENOENT;
    const uid_t self = ::geteuid();
    if (self == 0 || entry.st_uid == self)
        return true;
    struct stat folder {};
    if (::stat(native(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return false;
    // In a sticky folder only the folder's owner may replace other users' entries: another user's
    // file in a root-owned 1777 folder gives false.
    return (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == self;
}

Result<UniqueFd> createNewFile(const QString& path) {
    // O_EXCL fails if any entry already has the name; the 0666 mode is reduced by the process
    // umask.
    UniqueFd file(::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid())
        return systemError(errno, QStringLiteral("cannot create ") + path);
    return file;
}

Result<void> copyToNewFile(const QString& from, const QString& to) {
    Result<UniqueFd> source = openRegular(from, O_RDONLY);
    if (!source)
        return source.error();
    Result<UniqueFd> target = createNewFile(to);
    if (!target)
        return target.error();
    const Result<qint64> copied = copyBytes(source->get(), target->get(), from + QStringLiteral(" to ") + to);
    if (!copied || ::fsync(target->get()) != 0) {
        // errno still holds the fsync failure when the copy itself succeeded; the partial target
        // is then removed so no half copy stays behind.
        const Error failed = copied ? systemError(errno, to) : copied.error();
        ::unlink(native(to).constData());
        return failed;
    }
    return {};
}

Result<void> overwriteInPlace(const QString& path, const QString& from) {
    Result<UniqueFd> source = openRegular(from, O_RDONLY);
    if (!source)
        return source.error();
    Result<UniqueFd> target = openRegular(path, O_WRONLY);
    if (!target)
        return target.error();
    const Result<qint64> copied = copyBytes(source->get(), target->get(), from + QStringLiteral(" into ") + path);
    if (!copied)
        return copied.error();
    // Truncating to the copied length cuts off the old tail: a 10-byte file overwritten with 4
    // bytes would otherwise keep bytes 4 to 9.
    if (::ftruncate(target->get(), *copied) != 0 || ::fsync(target->get()) != 0)
        return systemError(errno, path);
    return {};
}

Result<void> emptyInPlace(const QString& path) {
    Result<UniqueFd> file = openRegular(path, O_WRONLY);
    if (!file)
        return file.error();
    if (::ftruncate(file->get(), 0) != 0 || ::fsync(file->get()) != 0)
        return systemError(errno, path);
    return {};
}

Result<void> makeFolderWithParents(const QString& folder, bool sharedWithAllUsers) {
    if (Result<void> parents = makeFolders(QFileInfo(folder).absolutePath(), 0755); !parents)
        return parents;
    // The parent is asked for 0755; a shared folder is asked for 01775, group-writable with the
    // sticky bit.
    return makeFolders(folder, sharedWithAllUsers ? 01775 : 0755);
}

} // namespace kv::platform
