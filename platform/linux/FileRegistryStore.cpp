#include "platform/linux/FileRegistryStore.h"

#include "platform/AtomicFile.h"
#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"
#include "platform/registry/RegFile.h"

#include <QDateTime>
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

// A hive file as read: what could be read of it, and its bytes, which a write keeps aside
// when some of them could not be read.
struct HiveFile {
    RegFile::Readable content;
    QByteArray data;
};

Result<HiveFile> readHiveFile(Hive hive) {
    const QString path = FileRegistryStore::hivePath(hive);
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return HiveFile();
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
    RegFile::Readable content = RegFile::readable(data, hiveRootName(hive));
    return HiveFile{std::move(content), std::move(data)};
}

// Writes the damaged file's bytes beside it under a name of its own, never over another
// file: "user-damaged-20260317120005.reg", then "...-2.reg" and so on.
Result<QString> keepAside(const QString& path, const QByteArray& data, mode_t mode) {
    const QFileInfo hiveFile(path);
    const QString stem = hiveFile.path() + QLatin1Char('/') + hiveFile.completeBaseName() +
                         QStringLiteral("-damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    for (int n = 1;; ++n) {
        const QString kept =
            stem + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + QStringLiteral(".reg");
        const Result<bool> created = createNewFile(kept, data, mode);
        if (!created)
            return created.error();
        if (*created)
            return kept;
    }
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
    Result<HiveFile> file = readHiveFile(hive);
    if (!file)
        return file.error();
    return std::move(file->content.hive);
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

    Result<HiveFile> current = readHiveFile(hive);
    if (!current)
        return current.error();
    RegistryHive& content = current->content.hive;
    if (Result<void> changed = change(content); !changed)
        return changed;
    // A damaged hive is written anew only once its bytes are safe beside it: a hand edit gone
    // wrong may hold more than could be read.
    const std::optional<Error>& fault = current->content.fault;
    QString kept;
    if (fault) {
        Result<QString> aside = keepAside(path, current->data, fileMode(hive));
        if (!aside)
            return aside.error();
        kept = *aside;
    }
    if (Result<void> replaced =
            replaceFileAtomically(path, RegFile::serialize(content, hiveRootName(hive)), fileMode(hive));
        !replaced)
        return replaced;
    if (fault)
        m_repairs.append(path + QLatin1Char(' ') + fault->message + QStringLiteral(": kept as ") + kept +
                         QStringLiteral(" and written anew with what could be read"));
    return {};
}

QStringList FileRegistryStore::takeRepairs() {
    return std::exchange(m_repairs, {});
}

bool FileRegistryStore::mayWrite(Hive hive) const {
    return mayCreateFilesIn(folderOf(hivePath(hive)));
}

} // namespace kv::platform
