#include "platform/linux/FlockNamedMutexes.h"

#include "platform/SysPaths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv::platform {

namespace {
class FlockLock final : public NamedMutexLock {
public:
    explicit FlockLock(int fd) : m_fd(fd) {}
    ~FlockLock() override { ::close(m_fd); }
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int m_fd;
};
} // namespace

QString FlockNamedMutexes::lockFileName(const QString& name) {
    // Mutex names are free text; anything outside a plain file-name alphabet is
    // percent-encoded so a name can neither leave the folder nor clash with another.
    const QByteArray encoded = name.toUtf8().toPercentEncoding(QByteArrayLiteral("-_"), QByteArrayLiteral("."));
    return QString::fromLatin1(encoded) + QStringLiteral(".lock");
}

std::unique_ptr<NamedMutexLock> FlockNamedMutexes::tryAcquire(const QString& name) {
    const QByteArray path = QFile::encodeName(xdgRuntimeDir() + QLatin1Char('/') + lockFileName(name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FlockLock>(fd);
}

} // namespace kv::platform
