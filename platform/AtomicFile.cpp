/*
 * Writes files so that a reader never sees partial content, and creates folders with an exact
 * mode, turning failed system calls into Error codes through systemError. replaceFileAtomically
 * writes, chmods and syncs a hidden temporary file beside the target, renames it over the target,
 * then syncs the folder, and every failure removes the temporary file. createNewFile writes
 * directly, but only to a name nobody holds. makeFolders and mayCreateFilesIn both climb toward
 * the root through parentOf.
 */
#include "platform/AtomicFile.h"

#include "platform/UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {
// Splits at the last slash: "a/b" gives "a", "/a" gives "/" and a bare name gives ".". Both "/"
// and "." give themselves back, which is where the callers stop climbing.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Loops because write may take fewer bytes than asked. A write interrupted by a signal is retried,
// and any other failure leaves errno for the caller.
bool writeAll(int fd, QByteArrayView data) {
    const char* p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}
} // namespace

Error systemError(int errorNumber, const QString& what) {
    const QString message = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber));
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Error::accessDenied(message);
    case ENOENT:
        return Error::notFound(message);
    default:
        return Error::io(message);
    }
}

Result<void> makeFolders(const QString& folder, mode_t mode) {
    struct stat st;
    const QByteArray native = QFile::encodeName(folder);
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? Result<void>() : Error::io(folder + QStringLiteral(" is not a folder"));
    const QString parent = parentOf(folder);
    // Parents are made first, recursively. The recursion ends where parentOf returns its input,
    // and an existing entry ends it earlier.
    if (parent != folder) {
        if (Result<void> made = makeFolders(parent, mode); !made)
            return made;
    }
    if (::mkdir(native.constData(), mode) == 0) {
        // mkdir applies the umask; a new folder gets the mode the caller asked for.
        ::chmod(native.constData(), mode);
        return {};
    }
    if (errno == EEXIST) // made by another process meanwhile
        return {};
    return systemError(errno, QStringLiteral("cannot create ") + folder);
}

Result<void> replaceFileAtomically(const QString& path, QByteArrayView data, mode_t mode) {
    const QString folder = parentOf(path);
    // A hidden name without the final suffix, so nothing that scans the folder for its
    // files (an autostart folder, for one) takes a half-written file for one of them.
    QByteArray temp =
        QFile::encodeName(folder + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral(".tmp-XXXXXX"));
    // mkostemp fills the six X characters with a unique name and creates the file exclusively.
    // Close-on-exec keeps the descriptor out of child processes.
    UniqueFd file(::mkostemp(temp.data(), O_CLOEXEC));
    if (!file.valid())
        return systemError(errno, QStringLiteral("cannot create a file in ") + folder);
    // errno is saved before the close and unlink can overwrite it, so the error names the step
    // that failed.
    const auto fail = [&](const QString& what) {
        const int saved = errno;
        file.reset();
        ::unlink(temp.constData());
        return systemError(saved, what);
    };
    if (!writeAll(file.get(), data))
        return fail(QStringLiteral("cannot write ") + path);
    if (::fchmod(file.get(), mode) != 0)
        return fail(QStringLiteral("cannot set the mode of ") + path);
    if (::fsync(file.get()) != 0)
        return fail(QStringLiteral("cannot sync ") + path);
    // A false from reset, which closes the file, is handled like a failed write.
    if (!file.reset()) {
        const int saved = errno;
        ::unlink(temp.constData());
        return systemError(saved, QStringLiteral("cannot write ") + path);
    }
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int saved = errno;
        ::unlink(temp.constData());
        return systemError(saved, QStringLiteral("cannot replace ") + path);
    }
    // The rename is durable only once the folder is synced. A file system that cannot
    // sync folders has still replaced the file, so that is no failure.
    const UniqueFd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return {};
}

Result<bool> createNewFile(const QString& path, QByteArrayView data, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    // O_CREAT with O_EXCL fails with EEXIST when anything stands at path, and O_NOFOLLOW refuses a
    // final link, so existing content is never overwritten.
    UniqueFd file(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!file.valid()) {
        if (errno == EEXIST)
            return false;
        return systemError(errno, QStringLiteral("cannot create ") + path);
    }
    if (!writeAll(file.get(), data) || ::fsync(file.get()) != 0 || !file.reset()) {
        const int saved = errno;
        ::unlink(native.constData());
        return systemError(saved, QStringLiteral("cannot write ") + path);
    }
    return true;
}

// The nearest existing ancestor decides, because a missing folder would be created inside it.
// AT_EACCESS checks with the effective ids, and any stat failure other than ENOENT answers false.
bool mayCreateFilesIn(const QString& folder) {
    QString candidate = folder;
    for (;;) {
        struct stat st;
        const QByteArray native = QFile::encodeName(candidate);
        if (::stat(native.constData(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0;
        if (errno != ENOENT)
            return false;
        const QString parent = parentOf(candidate);
        if (parent == candidate)
            return false;
        candidate = parent;
    }
}

} // namespace kv::platform
