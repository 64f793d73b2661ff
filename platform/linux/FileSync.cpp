/*
 * Flushes a file's data to disk by opening it read-only without following a symbolic link and
 * calling fsync, and turns each failure into an I/O error that carries the system's message.
 */
#include "platform/FileSync.h"

#include "platform/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv::platform {

Result<void> syncFile(const QString& path) {
    const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.valid())
        return Error::io(QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (::fsync(file.get()) != 0) {
        // Saved before the message is built, since the calls that build it may change errno.
        const int savedErrno = errno;
        return Error::io(
            QStringLiteral("cannot write %1 to disk: %2").arg(path, QString::fromLocal8Bit(std::strerror(savedErrno))));
    }
    return {};
}

} // namespace kv::platform
