/*
 * Implements window messaging over the session's window folder, with handles that are plain
 * numbers kept by this object. m_windows and m_windowBySocket map window handles and socket names
 * both ways; m_blocks holds each block's memory file together with the process its handle is valid
 * in; m_views records mappings so the destructor can unmap those still left. sendMessage() turns a
 * handle into its socket name, seals any block, and either calls a listener of this process
 * directly or connects, checks the peer's user, sends one request and waits for one answer.
 * findWindow() and listen() both go through handleForSocket(), so one socket name keeps one
 * handle.
 */
#include "platform/linux/SocketWindowMessaging.h"

#include "platform/WindowMessagingErrors.h"
#include "platform/linux/MemoryBlock.h"
#include "platform/linux/RegisteredMessages.h"
#include "platform/linux/SocketWindowListener.h"
#include "platform/linux/WindowSocketFolder.h"
#include "platform/linux/WindowSocketNames.h"
#include "platform/linux/WindowWire.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace kv::platform {

namespace {

// A window search must not hang on a window that does not take connections.
constexpr int probeTimeoutMs = 1000;

// Numbers the sockets this process listens on; together with the process id it keeps each
// temporary and final name distinct, also across threads.
std::atomic<quint64> nextSocketSerial{1};

ProcessId ownPid() {
    return static_cast<ProcessId>(::getpid());
}

} // namespace

SocketWindowMessaging::SocketWindowMessaging(int answerTimeoutMs)
    : m_answerTimeoutMs(answerTimeoutMs) {
}

SocketWindowMessaging::~SocketWindowMessaging() {
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        MemoryBlock::unmap(it.key(), it.value());
}

ProcessId SocketWindowMessaging::currentProcessId() const {
    return ownPid();
}

bool SocketWindowMessaging::processExists(ProcessId process) const {
    // Process 0 and values above the pid_t range are refused, as kill() would then address a
    // process group; kill() with signal 0 only checks, and any failure, EPERM included, counts as
    // absent.
    return process != 0 && process <= static_cast<ProcessId>(std::numeric_limits<pid_t>::max()) &&
           ::kill(static_cast<pid_t>(process), 0) == 0;
}

WindowHandle SocketWindowMessaging::handleForSocket(const QByteArray& socketName) {
    if (const auto it = m_windowBySocket.constFind(socketName); it != m_windowBySocket.cend())
        return it.value();
    // Window handles count up in steps of 2 from 0x10010 (0x10010, 0x10012, ...); a name seen
    // before gets its earlier handle, and no entry is ever removed.
    const WindowHandle handle = m_nextWindow;
    m_nextWindow += 2;
    m_windows.insert(handle, socketName);
    m_windowBySocket.insert(socketName, handle);
    return handle;
}

std::optional<FoundWindow> SocketWindowMessaging::findWindow(const QString& className, const QString& title) {
    const WindowSocketFolder folder = WindowSocketFolder::open();
    if (!folder.valid())
        return std::nullopt;
    std::optional<FoundWindow> found;
    for (const QByteArray& name : folder.socketsOf(WindowSocketNames::key(className, title))) {
        const UniqueFd probe = folder.connect(name, probeTimeoutMs);
        if (!probe.valid()) {
            // Only a socket that is renamed into place after it listens carries this
            // name, so a refusal means its program has gone.
            if (errno == ECONNREFUSED)
                folder.remove(name);
            continue;
        }
        // The rest are only probed, to clear away what dead programs left.
        if (found)
            continue;
        const std::optional<ProcessId> owner = sameUserPeer(probe.get());
        // A peer of another user, or one reporting process id 0, is passed over and the search
        // goes on.
        if (!owner || *owner == 0)
            continue;
        found = FoundWindow{handleForSocket(name), *owner};
    }
    return found;
}

quint32 SocketWindowMessaging::registerMessage(const QString& name) {
    // The table keeps one name a line, so an empty name or one with a line break could not be
    // stored.
    if (name.isEmpty() || name.contains(QLatin1Char('\n')))
        return 0;
    const QString folded = name.toCaseFolded();
    // Names are cached by their case-folded form, and only on success, so a failed registration is
    // tried again by the next call.
    if (const auto it = m_messages.constFind(folded); it != m_messages.cend())
        return it.value();
    const WindowSocketFolder folder = WindowSocketFolder::open();
    if (!folder.valid())
        return 0;
    const quint32 number = RegisteredMessages::number(folder, name);
    if (number != 0)
        m_messages.insert(folded, number);
    return number;
}

BlockHandle SocketWindowMessaging::addBlock(UniqueFd fd, ProcessId owner) {
    const BlockHandle handle = m_nextBlock;
    // Block handles go 4, 8, 12 and on; 0 is never issued, leaving it free to mean failure.
    m_nextBlock += 4;
    m_blocks.insert_or_assign(handle, Block{std::move(fd), owner});
    return handle;
}

BlockHandle SocketWindowMessaging::createBlock(quint32 size) {
    UniqueFd fd = MemoryBlock::create(size);
    if (!fd.valid())
        return 0;
    return addBlock(std::move(fd), ownPid());
}

BlockHandle SocketWindowMessaging::duplicateBlock(BlockHandle block, ProcessId source, ProcessId target,
                                                  bool closeSource) {
    const auto it = m_blocks.find(block);
    // The handle must name a block that is valid in the source process.
    if (it == m_blocks.end() || it->second.owner != source)
        return 0;
    UniqueFd copy = MemoryBlock::duplicate(it->second.fd.get());
    // Closing the source happens whatever else fails, as callers release blocks this way.
    if (closeSource)
        m_blocks.erase(it);
    const ProcessId self = ownPid();
    // Only processes other than this one are checked to exist.
    if (!copy.valid() || (source != self && !processExists(source)) || (target != self && !processExists(target)))
        return 0;
    // The copy belongs to the target: mapBlock() and closeBlock() accept it in this process only
    // when the target is this process.
    return addBlock(std::move(copy), target);
}

uchar* SocketWindowMessaging::mapBlock(BlockHandle block, quint32& size) {
    const auto it = m_blocks.find(block);
    if (it == m_blocks.end() || it->second.owner != ownPid())
        return nullptr;
    std::size_t length = 0;
    uchar* view = MemoryBlock::mapWritable(it->second.fd.get(), length);
    if (!view)
        return nullptr;
    m_views.insert(view, length);
    size = static_cast<quint32>(length);
    return view;
}

bool SocketWindowMessaging::unmapBlock(uchar* view) {
    const auto it = m_views.constFind(view);
    if (it == m_views.cend())
        return false;
    const bool unmapped = MemoryBlock::unmap(it.key(), it.value());
    // The entry goes even when the unmap fails, so one view is never unmapped twice.
    m_views.erase(it);
    return unmapped;
}

bool SocketWindowMessaging::closeBlock(BlockHandle block) {
    const auto it = m_blocks.find(block);
    if (it == m_blocks.end() || it->second.owner != ownPid())
        return false;
    const bool closed = it->second.fd.reset();
    m_blocks.erase(it);
    return closed;
}

Result<qint64> SocketWindowMessaging::sendMessage(WindowHandle window, quint32 message, quint64 wParam,
                                                  BlockHandle block) {
    const Result<QByteArray> socketName = windowEntry(m_windows, window);
    if (!socketName)
        return socketName.error();
    const Block* blockEntry = nullptr;
    if (block != 0) {
        const auto it = m_blocks.find(block);
        if (it == m_blocks.end())
            return Error::notFound(QStringLiteral("no such block"));
        blockEntry = &it->second;
        // The block is sealed before either path below, and stays sealed when the send then fails.
        if (!MemoryBlock::seal(blockEntry->fd.get()))
            return Error::failed(QStringLiteral("the block cannot be sealed"));
    }
    WindowWire::Request request;
    request.message = message;
    request.wParam = wParam;
    request.flags = blockEntry ? WindowWire::requestHasBlock : 0;

    if (SocketWindowListener* local = SocketWindowListener::local(socketName.value())) {
        // A local window takes only blocks valid in this process; it receives a duplicate, which
        // receive() closes after the handler, so this handle stays open.
        if (blockEntry && blockEntry->owner != ownPid())
            return blockNotValidThere();
        UniqueFd copy = blockEntry ? MemoryBlock::duplicate(blockEntry->fd.get()) : UniqueFd();
        if (blockEntry && !copy.valid())
            return Error::io(QStringLiteral("the block cannot be handed over"));
        const WindowWire::Answer answer = local->deliver(request, std::move(copy));
        if (answer.status != WindowWire::answerHandled)
            return windowRejected();
        return answer.result;
    }

    const WindowSocketFolder folder = WindowSocketFolder::open();
    if (!folder.valid())
        return Error::io(QStringLiteral("the session's window folder cannot be opened"));
    // The answer timeout also bounds the connect.
    const UniqueFd connection = folder.connect(socketName.value(), m_answerTimeoutMs);
    if (!connection.valid())
        return Error::notFound(
            QStringLiteral("the window has gone: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    const std::optional<ProcessId> peer = sameUserPeer(connection.get());
    if (!peer)
        return Error::accessDenied(QStringLiteral("the window belongs to another user"));
    // A block sent to another process must be one duplicated for that process, checked against the
    // peer's process id.
    if (blockEntry && blockEntry->owner != *peer)
        return blockNotValidThere();
    if (!WindowWire::sendRequest(connection.get(), request, blockEntry ? blockEntry->fd.get() : -1))
        return Error::io(QStringLiteral("the message cannot be sent"));

    WindowWire::Answer answer;
    // A timeout is reported as Busy, and a connection closed before any answer as a failure.
    switch (WindowWire::receiveAnswer(connection.get(), answer)) {
    case WindowWire::AnswerWait::TimedOut:
        return Error{Error::Code::Busy,
                     QStringLiteral("the window did not answer within %1 ms").arg(m_answerTimeoutMs)};
    case WindowWire::AnswerWait::NoAnswer:
        return Error::failed(QStringLiteral("the window closed without answering"));
    case WindowWire::AnswerWait::Answered:
        break;
    }
    // A rejected answer, such as for a block whose payload the receiver could not read, becomes
    // windowRejected().
    if (answer.status != WindowWire::answerHandled)
        return windowRejected();
    return answer.result;
}

Result<std::unique_ptr<WindowListener>> SocketWindowMessaging::listen(const QString& className, const QString& title,
                                                                      Handler handler) {
    WindowSocketFolder folder = WindowSocketFolder::open();
    if (!folder.valid())
        return Error::io(QStringLiteral("the session's window folder cannot be opened"));
    const quint64 serial = nextSocketSerial++;
    // Both names are built from the process id and serial; only the final one carries the key that
    // findWindow() searches for.
    const QByteArray temporary = WindowSocketNames::temporaryName(::getpid(), serial);
    const QByteArray name = WindowSocketNames::socketName(WindowSocketNames::key(className, title), ::getpid(), serial);
    Result<UniqueFd> socket = folder.listen(temporary, name);
    if (!socket)
        return socket.error();
    // Registered here so that this process's findWindow() gives the new socket the same handle.
    const WindowHandle window = handleForSocket(name);
    return std::unique_ptr<WindowListener>(std::make_unique<SocketWindowListener>(std::move(*socket), std::move(folder),
                                                                                  name, window, std::move(handler)));
}

} // namespace kv::platform
