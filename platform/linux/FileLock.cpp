#include "platform/FileLock.h"

#include "platform/AtomicFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {
constexpr int pollMs = 20;

Error busy(const QString& path) {
    return {Error::Code::Busy, path + QStringLiteral(": held by another process")};
}

// The file to lock: a regular file, reached without following a link.
Result<UniqueFd> openLockFile(const QString& path) {
    // O_NONBLOCK: a FIFO that someone put in its place must not hold the open up.
    UniqueFd file(::open(QFile::encodeName(path).constData(),
                         O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!file.valid()) {
        if (errno == ELOOP)
            return Error::accessDenied(path + QStringLiteral(": a symbolic link, not followed"));
        return systemError(errno, path);
    }
    return file;
}

Result<void> checkRegular(int fd, const QString& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemError(errno, path);
    if (!S_ISREG(st.st_mode))
        return Error::accessDenied(path + QStringLiteral(": not a regular file"));
    return {};
}

// 1 when taken, 0 when another holder has it, -1 on any other failure (errno tells).
int takeLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 1;
        if (errno == EWOULDBLOCK)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}
} // namespace

Result<FileLock> FileLock::tryLock(UniqueFd file, const QString& path) {
    if (Result<void> regular = checkRegular(file.get(), path); !regular)
        return regular.error();
    const int taken = takeLock(file.get());
    if (taken < 0)
        return systemError(errno, path);
    if (taken == 0)
        return busy(path);
    return FileLock(std::move(file));
}

Result<FileLock> FileLock::tryLock(const QString& path) {
    Result<UniqueFd> file = openLockFile(path);
    if (!file)
        return file.error();
    return tryLock(std::move(*file), path);
}

Result<FileLock> FileLock::lock(const QString& path, int timeoutMs) {
    Result<UniqueFd> file = openLockFile(path);
    if (!file)
        return file.error();
    if (Result<void> regular = checkRegular(file->get(), path); !regular)
        return regular.error();
    // Taken in steps on one descriptor, so the wait has a bound.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int taken = takeLock(file->get());
        if (taken < 0)
            return systemError(errno, path);
        if (taken > 0)
            return FileLock(std::move(*file));
        if (clock.elapsed() >= timeoutMs)
            return busy(path);
        QThread::msleep(pollMs);
    }
}

} // namespace kv::platform
