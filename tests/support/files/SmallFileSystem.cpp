#include "tests/support/files/SmallFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kv::test {

namespace {
const QString fillerName = QStringLiteral("/.filler");
}

SmallFileSystem::SmallFileSystem(qint64 bytes, const QString& mountOn)
    : m_path(mountOn.isEmpty() ? m_folder.path() : mountOn) {
    if (::geteuid() != 0) {
        m_reason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    // A namespace of this thread's own (a thread of a process may take one), with every
    // mount private, so the small file system shows nowhere else and nothing leaks out.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_reason = QStringLiteral("no private mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (m_path.isEmpty() || ::mount("kvtest", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                                    options.constData()) != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill() {
    QFile filler(m_path + fillerName);
    // Unbuffered: each page is taken by its own write, up to the last one there is.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, '\0');
    qint64 taken = 0;
    for (;;) {
        const qint64 written = filler.write(page);
        if (written <= 0)
            break;
        taken += written;
    }
    return taken > 0;
}

void SmallFileSystem::makeRoom() {
    QFile::remove(m_path + fillerName);
}

} // namespace kv::test
