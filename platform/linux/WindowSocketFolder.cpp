/*
 * Keeps one descriptor on the session's private folder of window sockets and does every lookup,
 * bind, rename and removal relative to it. open makes and checks the folder once; connect, listen
 * and socketsOf then work with that same directory, even if its path later changes. listen binds
 * under a temporary name and renames to the real one only once the socket listens. socketsOf drops
 * temporary names whose owner process is gone and lists the matching sockets, newest first.
 * sameUserPeer checks the uid of whoever connected.
 */
#include "platform/linux/WindowSocketFolder.h"

#include "platform/SysPaths.h"
#include "platform/linux/WindowSocketNames.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace kv::platform {

namespace {

// Socket addresses hold 108 bytes; going through the open folder keeps them short
// whatever the runtime folder's path is, and pins the folder we checked.
bool socketAddress(int dirFd, const QByteArray& name, sockaddr_un& address) {
    // For example, "/proc/self/fd/7/" is 16 bytes, which leaves 91 for the name, since one of the
    // 108 bytes must stay the terminating zero.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(dirFd) + '/' + name;
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

sockaddr* asSockaddr(sockaddr_un& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

// The milliseconds are split into seconds and microseconds: 2500 ms gives tv_sec 2 and tv_usec
// 500000.
void setTimeouts(int fd, int ms) {
    timeval limit{};
    limit.tv_sec = ms / 1000;
    limit.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

QString systemMessage(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

WindowSocketFolder::WindowSocketFolder(UniqueFd dir)
    : m_dir(std::move(dir)) {
}

// Only a private folder of our own is trusted: anyone who could write into it could pose
// as a window.
WindowSocketFolder WindowSocketFolder::open() {
    const QByteArray path = QFile::encodeName(xdgRuntimeDir() + QStringLiteral("/kv-windows"));
    // An existing folder is accepted here and checked below, through the opened descriptor rather
    // than the path.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return WindowSocketFolder(UniqueFd());
    // O_NOFOLLOW makes a symlink in place of the folder fail to open, and fstat checks the owner
    // of the folder that was actually opened.
    UniqueFd dir(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!dir.valid() || ::fstat(dir.get(), &info) != 0 || info.st_uid != ::getuid())
        return WindowSocketFolder(UniqueFd());
    // Any group or other permission bits are removed; when that fails, the folder is not used.
    if ((info.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0)
        return WindowSocketFolder(UniqueFd());
    return WindowSocketFolder(std::move(dir));
}

UniqueFd WindowSocketFolder::connect(const QByteArray& name, int timeoutMs) const {
    sockaddr_un address{};
    if (!socketAddress(m_dir.get(), name, address)) {
        errno = ENAMETOOLONG;
        return {};
    }
    // SOCK_SEQPACKET keeps message boundaries, so one request and one answer each arrive as a
    // single packet.
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return {};
    setTimeouts(fd.get(), timeoutMs);
    int rc;
    do {
        rc = ::connect(fd.get(), asSockaddr(address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? std::move(fd) : UniqueFd();
}

Result<UniqueFd> WindowSocketFolder::listen(const QByteArray& temporary, const QByteArray& name) const {
    sockaddr_un address{};
    if (!socketAddress(m_dir.get(), temporary, address))
        return Error::failed(QStringLiteral("socket address too long"));
    UniqueFd socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid())
        return Error::io(QStringLiteral("no socket: %1").arg(systemMessage(errno)));
    // A leftover file under the temporary name would make bind fail with EADDRINUSE, so it is
    // removed first.
    remove(temporary);
    // Only a socket that listens takes its real name, so one that refuses a connection
    // under that name has lost its program.
    if (::bind(socket.get(), asSockaddr(address), sizeof address) != 0 || ::listen(socket.get(), 16) != 0 ||
        ::renameat(m_dir.get(), temporary.constData(), m_dir.get(), name.constData()) != 0) {
        // errno is kept before remove, whose unlinkat call can overwrite it.
        const int error = errno;
        remove(temporary);
        return Error::io(QStringLiteral("cannot listen as a window: %1").arg(systemMessage(error)));
    }
    return socket;
}

void WindowSocketFolder::remove(const QByteArray& name) const {
    ::unlinkat(m_dir.get(), name.constData(), 0);
}

QList<QByteArray> WindowSocketFolder::socketsOf(const QByteArray& key) const {
    struct Candidate {
        QByteArray name;
        qint64 modified = 0;
    };
    QList<Candidate> found;
    // The listing gets a descriptor of its own, which closedir closes.
    UniqueFd listed(::fcntl(m_dir.get(), F_DUPFD_CLOEXEC, 0));
    DIR* listing = listed.valid() ? ::fdopendir(listed.get()) : nullptr;
    if (!listing)
        return {};
    // The UniqueFd lets go because closedir now owns the duplicate. The duplicate shares its file
    // offset with m_dir, so the listing is rewound to start from the first entry.
    static_cast<void>(listed.release());
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (const qint64 owner = WindowSocketNames::temporaryOwner(name)) {
            // ESRCH means no such process exists, so the temporary name is dead; EPERM means the
            // process lives under another user, and its name is kept.
            if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)
                remove(name);
            continue;
        }
        if (!WindowSocketNames::matches(name, key))
            continue;
        struct stat info {};
        if (::fstatat(m_dir.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        // The modification time is stored in nanoseconds so entries made within the same second
        // still sort apart: 12 s plus 5 ns gives 12000000005.
        found.append({name, qint64{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec});
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
    QList<QByteArray> names;
    names.reserve(found.size());
    for (const Candidate& candidate : std::as_const(found))
        names.append(candidate.name);
    return names;
}

UniqueFd WindowSocketFolder::openFile(const char* name) const {
    // O_NOFOLLOW keeps a symlink planted under this name from being followed, and a new file is
    // readable only by us (0600).
    return UniqueFd(::openat(m_dir.get(), name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

std::optional<ProcessId> sameUserPeer(int socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    // SO_PEERCRED gives the peer's credentials from connect time; a short answer or a different
    // uid yields no peer.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer ||
        peer.uid != ::getuid())
        return std::nullopt;
    return static_cast<ProcessId>(peer.pid);
}

} // namespace kv::platform
