#include "platform/linux/SocketWindowMessaging.h"

#include "platform/SysPaths.h"
#include "platform/linux/WindowSocketNames.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QSocketNotifier>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace kv::platform {

namespace {

constexpr quint32 requestMagic = 0x314D564B; // "KVM1"
constexpr quint32 answerMagic = 0x3141564B;  // "KVA1"
constexpr quint32 requestHasBlock = 1;
constexpr quint32 answerHandled = 0;
constexpr quint32 answerRejected = 1;
// Registered messages are numbered from 0xC000 up, above every fixed message number.
constexpr quint32 firstRegisteredMessage = 0xC000;
constexpr quint32 lastRegisteredMessage = 0xFFFF;
// A window search must not hang on a window that does not take connections.
constexpr int probeTimeoutMs = 1000;

struct Request {
    quint32 magic = requestMagic;
    quint32 message = 0;
    quint64 wParam = 0;
    quint32 flags = 0;
    quint32 reserved = 0;
};

struct Answer {
    quint32 magic = answerMagic;
    quint32 status = answerHandled;
    qint64 result = 0;
};

// Closes its descriptor when it goes out of scope.
class Fd final {
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd) {}
    Fd(Fd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

ProcessId ownPid() {
    return static_cast<ProcessId>(::getpid());
}

// The session's folder of window sockets, made when missing. Only a private folder of
// our own is trusted: anyone who could write into it could pose as a window.
Fd openFolder() {
    const QByteArray path = QFile::encodeName(xdgRuntimeDir() + QStringLiteral("/kv-windows"));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    Fd dir(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!dir.valid() || ::fstat(dir.get(), &info) != 0 || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0)
        return {};
    return dir;
}

// Socket addresses hold 108 bytes; going through the open folder keeps them short
// whatever the runtime folder's path is, and pins the folder we checked.
bool socketAddress(int dirFd, const QByteArray& name, sockaddr_un& address) {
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

void setTimeouts(int fd, int ms) {
    timeval limit{};
    limit.tv_sec = ms / 1000;
    limit.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

std::optional<ucred> peerOf(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return std::nullopt;
    return peer;
}

// Connects to a window's socket; errno tells why not.
Fd connectWindow(int dirFd, const QByteArray& name, int timeoutMs) {
    sockaddr_un address{};
    if (!socketAddress(dirFd, name, address)) {
        errno = ENAMETOOLONG;
        return {};
    }
    Fd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return {};
    setTimeouts(fd.get(), timeoutMs);
    int rc;
    do {
        rc = ::connect(fd.get(), asSockaddr(address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? std::move(fd) : Fd();
}

// A block travels sealed against resizing: a receiver may then map it without fearing
// that the sender truncates it under the receiver's reads.
bool sealBlock(int fd) {
    const int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0)
        return false;
    if ((seals & F_SEAL_SHRINK) != 0)
        return true;
    return ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) == 0;
}

// The receiving side of one message: maps the block for the handler and closes the copy
// that came with the message once the handler has returned. Blocks come from other
// programs, so their size, seals and length field are checked before anything is read.
Answer receive(const WindowMessaging::Handler& handler, const Request& request, Fd block, ProcessId sender) {
    WindowMessage message;
    message.message = request.message;
    message.wParam = request.wParam;
    message.senderProcessId = sender;
    Answer answer;
    if (!block.valid()) {
        answer.result = handler(message);
        return answer;
    }
    answer.status = answerRejected;
    struct stat info {};
    if (::fstat(block.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 4 ||
        info.st_size > std::numeric_limits<qint64>::max() / 2)
        return answer;
    const int seals = ::fcntl(block.get(), F_GET_SEALS);
    if (seals < 0 || (seals & F_SEAL_SHRINK) == 0)
        return answer;
    const auto size = static_cast<size_t>(info.st_size);
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, block.get(), 0);
    if (view == MAP_FAILED)
        return answer;
    const auto* bytes = static_cast<const uchar*>(view);
    const quint32 length = qFromLittleEndian<quint32>(bytes);
    if (length <= size - 4) {
        message.hasBlock = true;
        message.payload = QByteArrayView(bytes + 4, static_cast<qsizetype>(length));
        answer.status = answerHandled;
        answer.result = handler(message);
    }
    ::munmap(view, size);
    return answer;
}

class SocketWindowListener;

// The windows of this process by socket name, so a send to one of them calls its
// handler directly.
QMutex localWindowsMutex;
QHash<QByteArray, SocketWindowListener*>& localWindows() {
    static QHash<QByteArray, SocketWindowListener*> windows;
    return windows;
}

std::atomic<quint64> nextSocketSerial{1};

// One accepted connection: reads its one message, answers and closes.
class PeerConnection final : public QObject {
public:
    PeerConnection(Fd fd, ProcessId peer, const WindowMessaging::Handler& handler, QObject* parent)
        : QObject(parent)
        , m_fd(std::move(fd))
        , m_peer(peer)
        , m_handler(handler)
        , m_notifier(m_fd.get(), QSocketNotifier::Read, this) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &PeerConnection::readMessage);
    }

private:
    void readMessage() {
        m_notifier.setEnabled(false);
        Request request;
        iovec data{&request, sizeof request};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
        msghdr header{};
        header.msg_iov = &data;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        ssize_t received;
        do {
            received = ::recvmsg(m_fd.get(), &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        } while (received < 0 && errno == EINTR);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_notifier.setEnabled(true);
            return;
        }
        // Take every descriptor that came, so none stays open in this process by accident.
        std::vector<Fd> descriptors;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
                continue;
            const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int fd;
                std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                descriptors.emplace_back(fd);
            }
        }
        // A window search connects and leaves without a word (received == 0).
        const bool wellFormed = received == static_cast<ssize_t>(sizeof request) && request.magic == requestMagic &&
                                (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 &&
                                descriptors.size() == ((request.flags & requestHasBlock) != 0 ? 1U : 0U);
        if (wellFormed) {
            Fd block = descriptors.empty() ? Fd() : std::move(descriptors.front());
            const Answer answer = receive(m_handler, request, std::move(block), m_peer);
            ::send(m_fd.get(), &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT);
        } else if (received > 0) {
            Answer answer;
            answer.status = answerRejected;
            ::send(m_fd.get(), &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        m_fd.reset();
        deleteLater();
    }

    Fd m_fd;
    ProcessId m_peer;
    const WindowMessaging::Handler& m_handler;
    QSocketNotifier m_notifier;
};

class SocketWindowListener final : public QObject, public WindowListener {
public:
    SocketWindowListener(Fd socket, Fd folder, QByteArray name, WindowHandle window, WindowMessaging::Handler handler)
        : m_socket(std::move(socket))
        , m_folder(std::move(folder))
        , m_name(std::move(name))
        , m_window(window)
        , m_handler(std::move(handler))
        , m_notifier(m_socket.get(), QSocketNotifier::Read, this) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &SocketWindowListener::acceptPeers);
        const QMutexLocker lock(&localWindowsMutex);
        localWindows().insert(m_name, this);
    }

    ~SocketWindowListener() override {
        {
            const QMutexLocker lock(&localWindowsMutex);
            localWindows().remove(m_name);
        }
        ::unlinkat(m_folder.get(), m_name.constData(), 0);
    }

    WindowHandle window() const override { return m_window; }

    Answer deliver(const Request& request, Fd block) { return receive(m_handler, request, std::move(block), ownPid()); }

private:
    void acceptPeers() {
        for (;;) {
            Fd peer(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!peer.valid()) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Only programs of our own user may hand us anything.
            const std::optional<ucred> credentials = peerOf(peer.get());
            if (!credentials || credentials->uid != ::getuid())
                continue;
            new PeerConnection(std::move(peer), static_cast<ProcessId>(credentials->pid), m_handler, this);
        }
    }

    Fd m_socket;
    Fd m_folder;
    QByteArray m_name;
    WindowHandle m_window;
    WindowMessaging::Handler m_handler;
    QSocketNotifier m_notifier;
};

struct Candidate {
    QByteArray name;
    qint64 modified = 0;
};

// The folder's entries that are sockets of this key, newest first: of several windows
// with one title, the one opened last is the one the user sees on top. Dead temporary
// names of crashed listeners are removed on the way.
QList<Candidate> candidates(int dirFd, const QByteArray& key) {
    QList<Candidate> found;
    DIR* listing = ::fdopendir(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!listing)
        return found;
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (const qint64 owner = WindowSocketNames::temporaryOwner(name)) {
            if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH)
                ::unlinkat(dirFd, name.constData(), 0);
            continue;
        }
        if (!WindowSocketNames::matches(name, key))
            continue;
        struct stat info {};
        if (::fstatat(dirFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        found.append({name, qint64{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec});
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.modified > b.modified; });
    return found;
}

} // namespace

SocketWindowMessaging::SocketWindowMessaging(int answerTimeoutMs)
    : m_answerTimeoutMs(answerTimeoutMs) {
}

SocketWindowMessaging::~SocketWindowMessaging() {
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        ::munmap(it.key(), it.value());
    for (const Block& block : std::as_const(m_blocks))
        ::close(block.fd);
}

ProcessId SocketWindowMessaging::currentProcessId() const {
    return ownPid();
}

bool SocketWindowMessaging::processExists(ProcessId process) const {
    return process != 0 && process <= static_cast<ProcessId>(std::numeric_limits<pid_t>::max()) &&
           ::kill(static_cast<pid_t>(process), 0) == 0;
}

WindowHandle SocketWindowMessaging::handleForSocket(const QByteArray& socketName) {
    if (const auto it = m_windowBySocket.constFind(socketName); it != m_windowBySocket.cend())
        return it.value();
    const WindowHandle handle = m_nextWindow;
    m_nextWindow += 2;
    m_windows.insert(handle, socketName);
    m_windowBySocket.insert(socketName, handle);
    return handle;
}

std::optional<FoundWindow> SocketWindowMessaging::findWindow(const QString& className, const QString& title) {
    const Fd dir = openFolder();
    if (!dir.valid())
        return std::nullopt;
    std::optional<FoundWindow> found;
    for (const Candidate& candidate : candidates(dir.get(), WindowSocketNames::key(className, title))) {
        const Fd probe = connectWindow(dir.get(), candidate.name, probeTimeoutMs);
        if (!probe.valid()) {
            // Only a socket that is renamed into place after it listens carries this
            // name, so a refusal means its program has gone.
            if (errno == ECONNREFUSED)
                ::unlinkat(dir.get(), candidate.name.constData(), 0);
            continue;
        }
        // The rest are only probed, to clear away what dead programs left.
        if (found)
            continue;
        const std::optional<ucred> owner = peerOf(probe.get());
        if (!owner || owner->uid != ::getuid() || owner->pid <= 0)
            continue;
        found = FoundWindow{handleForSocket(candidate.name), static_cast<ProcessId>(owner->pid)};
    }
    return found;
}

quint32 SocketWindowMessaging::registerMessage(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('\n')))
        return 0;
    const QString folded = name.toCaseFolded();
    if (const auto it = m_messages.constFind(folded); it != m_messages.cend())
        return it.value();
    // The session's table of message names lives in one file; its line number gives the
    // number, so every program of the session agrees on it.
    const Fd dir = openFolder();
    if (!dir.valid())
        return 0;
    const Fd file(::openat(dir.get(), "messages", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.valid() || ::flock(file.get(), LOCK_EX) != 0)
        return 0;
    QByteArray contents;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        if (n == 0)
            break;
        contents.append(buffer, n);
    }
    const QList<QByteArray> lines = contents.split('\n');
    qsizetype index = 0;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        if (QString::fromUtf8(line).toCaseFolded() == folded)
            break;
        ++index;
    }
    const bool known = index < std::count_if(
                                   lines.cbegin(), lines.cend(), [](const QByteArray& l) { return !l.isEmpty(); });
    const quint32 number = firstRegisteredMessage + static_cast<quint32>(index);
    if (number > lastRegisteredMessage)
        return 0;
    if (!known) {
        QByteArray line = name.toUtf8() + '\n';
        if (!contents.isEmpty() && !contents.endsWith('\n'))
            line.prepend('\n');
        if (::lseek(file.get(), 0, SEEK_END) < 0 ||
            ::write(file.get(), line.constData(), static_cast<size_t>(line.size())) != line.size())
            return 0;
    }
    m_messages.insert(folded, number);
    return number;
}

BlockHandle SocketWindowMessaging::addBlock(int fd, ProcessId owner) {
    const BlockHandle handle = m_nextBlock;
    m_nextBlock += 4;
    m_blocks.insert(handle, Block{fd, owner});
    return handle;
}

BlockHandle SocketWindowMessaging::createBlock(quint32 size) {
    Fd fd(::memfd_create("kv-shared-block", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd.valid() || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
        return 0;
    return addBlock(fd.release(), ownPid());
}

BlockHandle SocketWindowMessaging::duplicateBlock(BlockHandle block, ProcessId source, ProcessId target,
                                                  bool closeSource) {
    const auto it = m_blocks.constFind(block);
    if (it == m_blocks.cend() || it->owner != source)
        return 0;
    Fd sourceFd(::fcntl(it->fd, F_DUPFD_CLOEXEC, 0));
    // Closing the source happens whatever else fails, as callers release blocks this way.
    if (closeSource) {
        ::close(it->fd);
        m_blocks.erase(it);
    }
    const ProcessId self = ownPid();
    if (!sourceFd.valid() || (source != self && !processExists(source)) || (target != self && !processExists(target)))
        return 0;
    return addBlock(sourceFd.release(), target);
}

uchar* SocketWindowMessaging::mapBlock(BlockHandle block, quint32& size) {
    const auto it = m_blocks.constFind(block);
    struct stat info {};
    if (it == m_blocks.cend() || it->owner != ownPid() || ::fstat(it->fd, &info) != 0 || info.st_size <= 0 ||
        info.st_size > std::numeric_limits<quint32>::max())
        return nullptr;
    const auto length = static_cast<size_t>(info.st_size);
    void* view = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, it->fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    auto* bytes = static_cast<uchar*>(view);
    m_views.insert(bytes, length);
    size = static_cast<quint32>(length);
    return bytes;
}

bool SocketWindowMessaging::unmapBlock(uchar* view) {
    const auto it = m_views.constFind(view);
    if (it == m_views.cend())
        return false;
    const bool unmapped = ::munmap(it.key(), it.value()) == 0;
    m_views.erase(it);
    return unmapped;
}

bool SocketWindowMessaging::closeBlock(BlockHandle block) {
    const auto it = m_blocks.constFind(block);
    if (it == m_blocks.cend() || it->owner != ownPid())
        return false;
    const bool closed = ::close(it->fd) == 0;
    m_blocks.erase(it);
    return closed;
}

Result<qint64> SocketWindowMessaging::sendMessage(WindowHandle window, quint32 message, quint64 wParam,
                                                  BlockHandle block) {
    const auto socketName = m_windows.constFind(window);
    if (socketName == m_windows.cend())
        return Error::notFound(QStringLiteral("no such window"));
    const Block* blockEntry = nullptr;
    if (block != 0) {
        const auto it = m_blocks.constFind(block);
        if (it == m_blocks.cend())
            return Error::notFound(QStringLiteral("no such block"));
        blockEntry = &it.value();
        if (!sealBlock(blockEntry->fd))
            return Error::failed(QStringLiteral("the block cannot be sealed"));
    }
    Request request;
    request.message = message;
    request.wParam = wParam;
    request.flags = blockEntry ? requestHasBlock : 0;

    SocketWindowListener* local = nullptr;
    {
        const QMutexLocker lock(&localWindowsMutex);
        local = localWindows().value(socketName.value());
    }
    if (local) {
        if (blockEntry && blockEntry->owner != ownPid())
            return Error::failed(QStringLiteral("the block is not valid in the window's process"));
        Fd copy(blockEntry ? ::fcntl(blockEntry->fd, F_DUPFD_CLOEXEC, 0) : -1);
        if (blockEntry && !copy.valid())
            return Error::io(QStringLiteral("the block cannot be handed over"));
        const Answer answer = local->deliver(request, std::move(copy));
        if (answer.status != answerHandled)
            return Error::failed(QStringLiteral("the window rejected the message"));
        return answer.result;
    }

    const Fd dir = openFolder();
    if (!dir.valid())
        return Error::io(QStringLiteral("the session's window folder cannot be opened"));
    const Fd connection = connectWindow(dir.get(), socketName.value(), m_answerTimeoutMs);
    if (!connection.valid())
        return Error::notFound(
            QStringLiteral("the window has gone: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const std::optional<ucred> peer = peerOf(connection.get());
    if (!peer || peer->uid != ::getuid())
        return Error::accessDenied(QStringLiteral("the window belongs to another user"));
    if (blockEntry && blockEntry->owner != static_cast<ProcessId>(peer->pid))
        return Error::failed(QStringLiteral("the block is not valid in the window's process"));

    iovec data{&request, sizeof request};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    if (blockEntry) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(rights), &blockEntry->fd, sizeof(int));
    }
    ssize_t sent;
    do {
        sent = ::sendmsg(connection.get(), &header, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof request))
        return Error::io(QStringLiteral("the message cannot be sent"));

    Answer answer;
    ssize_t received;
    do {
        received = ::recv(connection.get(), &answer, sizeof answer, 0);
    } while (received < 0 && errno == EINTR);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Error{Error::Code::Busy,
                     QStringLiteral("the window did not answer within %1 ms").arg(m_answerTimeoutMs)};
    if (received != static_cast<ssize_t>(sizeof answer) || answer.magic != answerMagic)
        return Error::failed(QStringLiteral("the window closed without answering"));
    if (answer.status != answerHandled)
        return Error::failed(QStringLiteral("the window rejected the message"));
    return answer.result;
}

Result<std::unique_ptr<WindowListener>> SocketWindowMessaging::listen(const QString& className, const QString& title,
                                                                      Handler handler) {
    Fd dir = openFolder();
    if (!dir.valid())
        return Error::io(QStringLiteral("the session's window folder cannot be opened"));
    const quint64 serial = nextSocketSerial++;
    const QByteArray temporary = WindowSocketNames::temporaryName(::getpid(), serial);
    const QByteArray name = WindowSocketNames::socketName(WindowSocketNames::key(className, title), ::getpid(), serial);
    sockaddr_un address{};
    if (!socketAddress(dir.get(), temporary, address))
        return Error::failed(QStringLiteral("socket address too long"));
    Fd socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid())
        return Error::io(QStringLiteral("no socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    ::unlinkat(dir.get(), temporary.constData(), 0);
    if (::bind(socket.get(), asSockaddr(address), sizeof address) != 0 || ::listen(socket.get(), 16) != 0 ||
        ::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0) {
        const int error = errno;
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return Error::io(
            QStringLiteral("cannot listen as a window: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    const WindowHandle window = handleForSocket(name);
    return std::unique_ptr<WindowListener>(
        std::make_unique<SocketWindowListener>(std::move(socket), std::move(dir), name, window, std::move(handler)));
}

} // namespace kv::platform
