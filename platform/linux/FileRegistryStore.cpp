#include "platform/linux/FileRegistryStore.h"

#include "platform/RegFile.h"
#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"
#include "platform/linux/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {

// A hive file is a few kilobytes; anything far larger is not one, and reading it whole
// would only exhaust memory.
constexpr off_t MaxHiveSize = 64 * 1024 * 1024;

// Everyone reads the machine's settings; a user's stay that user's.
mode_t fileMode(Hive hive) {
    return hive == Hive::LocalMachine ? 0644 : 0600;
}
mode_t folderMode(Hive hive) {
    return hive == Hive::LocalMachine ? 0755 : 0700;
}

bool lockFile(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

Result<RegistryHive> readHiveFile(Hive hive) {
    const QString path = FileRegistryStore::hivePath(hive);
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return RegistryHive();
        return systemError(errno, QStringLiteral("cannot open ") + path);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return systemError(errno, QStringLiteral("cannot read ") + path);
    if (!S_ISREG(st.st_mode))
        return Error::badFormat(path + QStringLiteral(" is not a file"));
    if (st.st_size > MaxHiveSize)
        return Error::badFormat(path + QStringLiteral(" is too large for a hive"));
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return systemError(errno, QStringLiteral("cannot read ") + path);
        }
        if (n == 0)
            break;
        data.append(buffer, qsizetype(n));
        if (data.size() > MaxHiveSize)
            return Error::badFormat(path + QStringLiteral(" is too large for a hive"));
    }
    Result<RegistryHive> parsed = RegFile::parse(data, hiveRootName(hive));
    if (!parsed)
        return Error::badFormat(path + QLatin1Char(' ') + parsed.error().message);
    return parsed;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

} // namespace

QString FileRegistryStore::hivePath(Hive hive) {
    return hive == Hive::LocalMachine ? sysPath(QStringLiteral("/var/lib/kvreg/machine.reg"))
                                      : xdgConfigHome() + QStringLiteral("/kvreg/user.reg");
}

QString FileRegistryStore::lockPath(Hive hive) {
    return hivePath(hive) + QStringLiteral(".lock");
}

Result<RegistryHive> FileRegistryStore::read(Hive hive) const {
    // Without the lock file (none yet, or not ours to open) the read is still whole,
    // since writers only ever rename a complete file into place.
    const UniqueFd lock(::open(QFile::encodeName(lockPath(hive)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (lock.valid())
        lockFile(lock.get(), LOCK_SH);
    return readHiveFile(hive);
}

Result<void> FileRegistryStore::modify(Hive hive, const Change& change) {
    const QString path = hivePath(hive);
    if (Result<void> made = makeFolders(folderOf(path), folderMode(hive)); !made)
        return made;
    // Only those who may write the hive can open its lock, so no reader can hold the
    // writers up.
    const UniqueFd lock(
        ::open(QFile::encodeName(lockPath(hive)).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.valid())
        return systemError(errno, QStringLiteral("cannot open the lock of ") + path);
    if (!lockFile(lock.get(), LOCK_EX))
        return systemError(errno, QStringLiteral("cannot lock ") + path);

    // A hive that does not parse stays as it is: it may be a hand edit gone wrong, and
    // writing over it would lose everything in it.
    Result<RegistryHive> current = readHiveFile(hive);
    if (!current)
        return current.error();
    if (Result<void> changed = change(*current); !changed)
        return changed;
    return replaceFileAtomically(path, RegFile::serialize(*current, hiveRootName(hive)), fileMode(hive));
}

bool FileRegistryStore::mayWrite(Hive hive) const {
    return mayCreateFilesIn(folderOf(hivePath(hive)));
}

} // namespace kv::platform
