#include "platform/linux/FlockNamedMutexes.h"

#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <utility>

namespace kv::platform {

namespace {
// The lock lasts as long as its descriptor is open.
class FlockLock final : public NamedMutexLock {
    Q_DISABLE_COPY_MOVE(FlockLock)

public:
    explicit FlockLock(UniqueFd file)
        : m_file(std::move(file)) {}
    ~FlockLock() override = default;

private:
    UniqueFd m_file;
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
    UniqueFd file(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.valid())
        return nullptr;
    int rc;
    do {
        rc = ::flock(file.get(), LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return nullptr;
    return std::make_unique<FlockLock>(std::move(file));
}

} // namespace kv::platform
