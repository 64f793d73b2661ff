/*
 * Serves one window's listening socket: acceptPeers() accepts pending connections, drops peers of
 * other users, and hands the rest to a PeerConnection that reads one request, answers it and
 * deletes itself. receive() turns a request and its optional block into the handler's call and the
 * answer, both for socket requests and for deliver(), which a sender in this same process calls
 * instead of connecting. A mutex-guarded table maps socket names to the listeners of this process;
 * the constructor enters the listener, and the destructor removes it before removing its name from
 * the folder.
 */
#include "platform/linux/SocketWindowListener.h"

#include "platform/BlockPayload.h"
#include "platform/linux/MemoryBlock.h"

#include <QHash>
#include <QMutex>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kv::platform {

namespace {

using WindowWire::Answer;
using WindowWire::Request;

// The receiving side of one message: maps the block for the handler and closes the copy
// that came with the message once the handler has returned.
Answer receive(const WindowMessaging::Handler& handler, const Request& request, UniqueFd block, ProcessId sender) {
    WindowMessage message;
    message.message = request.message;
    message.wParam = request.wParam;
    message.senderProcessId = sender;
    Answer answer;
    if (!block.valid()) {
        answer.result = handler(message);
        return answer;
    }
    // With a block, the answer stays rejected unless the block maps and blockPayload accepts its
    // bytes; only then does the handler run.
    answer.status = WindowWire::answerRejected;
    const MemoryBlock::SealedView view(block.get());
    if (!view.valid())
        return answer;
    if (const std::optional<QByteArrayView> payload = blockPayload(view.bytes())) {
        message.hasBlock = true;
        message.payload = *payload;
        answer.status = WindowWire::answerHandled;
        answer.result = handler(message);
    }
    return answer;
}

QMutex localWindowsMutex;
QHash<QByteArray, SocketWindowListener*>& localWindows() {
    static QHash<QByteArray, SocketWindowListener*> windows;
    return windows;
}

// One accepted connection: reads its one message, answers and closes.
class PeerConnection final : public QObject {
    Q_DISABLE_COPY_MOVE(PeerConnection)

public:
    PeerConnection(UniqueFd fd, ProcessId peer, const WindowMessaging::Handler& handler, QObject* parent)
        : QObject(parent)
        , m_fd(std::move(fd))
        , m_peer(peer)
        , m_handler(handler)
        , m_notifier(m_fd.get(), QSocketNotifier::Read, this) {
        connect(&m_notifier, &QSocketNotifier::activated, this, &PeerConnection::readMessage);
    }
    ~PeerConnection() override = default;

private:
    void readMessage() {
        // Disabled while reading so the notifier does not fire again meanwhile; a Pending read
        // turns it back on and waits for the rest.
        m_notifier.setEnabled(false);
        WindowWire::Incoming incoming = WindowWire::receiveRequest(m_fd.get());
        switch (incoming.kind) {
        case WindowWire::Incoming::Kind::Pending:
            m_notifier.setEnabled(true);
            return;
        case WindowWire::Incoming::Kind::Request:
            WindowWire::sendAnswer(m_fd.get(), receive(m_handler, incoming.request, std::move(incoming.block), m_peer));
            break;
        case WindowWire::Incoming::Kind::Malformed: {
            Answer rejection;
            rejection.status = WindowWire::answerRejected;
            WindowWire::sendAnswer(m_fd.get(), rejection);
            break;
        }
        case WindowWire::Incoming::Kind::Silent:
            break;
        }
        // Every outcome but Pending ends the connection: the socket is closed at once and the
        // object is deleted by the event loop after this slot returns.
        m_fd.reset();
        deleteLater();
    }

    UniqueFd m_fd;
    ProcessId m_peer;
    // Refers to the listener's handler; the connection is the listener's child, so it never
    // outlives it.
    const WindowMessaging::Handler& m_handler;
    QSocketNotifier m_notifier;
};

} // namespace

SocketWindowListener::SocketWindowListener(UniqueFd socket, WindowSocketFolder folder, QByteArray name,
                                           WindowHandle window, WindowMessaging::Handler handler)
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

SocketWindowListener::~SocketWindowListener() {
    {
        const QMutexLocker lock(&localWindowsMutex);
        localWindows().remove(m_name);
    }
    m_folder.remove(m_name);
}

SocketWindowListener* SocketWindowListener::local(const QByteArray& name) {
    const QMutexLocker lock(&localWindowsMutex);
    return localWindows().value(name);
}

WindowWire::Answer SocketWindowListener::deliver(const WindowWire::Request& request, UniqueFd block) {
    return receive(m_handler, request, std::move(block), static_cast<ProcessId>(::getpid()));
}

void SocketWindowListener::acceptPeers() {
    for (;;) {
        UniqueFd peer(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!peer.valid()) {
            // EINTR retries the accept; any other failure ends the loop.
            if (errno == EINTR)
                continue;
            return;
        }
        // Only programs of our own user may hand us anything.
        const std::optional<ProcessId> sender = sameUserPeer(peer.get());
        // A peer of another user is dropped without an answer.
        if (!sender)
            continue;
        new PeerConnection(std::move(peer), *sender, m_handler, this);
    }
}

} // namespace kv::platform
