#include "platform/linux/LocalSocketSingleInstance.h"

#include "platform/NamedMutex.h"
#include "platform/SysPaths.h"
#include "platform/linux/FlockNamedMutexes.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace kv::platform {

namespace {
// Marks a hand-over, so that a stray connection is not read as a command line.
constexpr quint32 Magic = 0x6B764931; // "kvI1"
// A command line is a few hundred bytes; more is not one.
constexpr qint64 MaxMessage = 256 * 1024;
constexpr char Receipt = 'k';
// How long a later start tries to reach an instance that holds the mutex: it may be between
// taking the mutex and listening, or ending.
constexpr int HandOverMs = 5000;
constexpr int StepMs = 50;

bool peerIsOwnUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}
} // namespace

LocalSocketSingleInstance::LocalSocketSingleInstance(NamedMutexes& mutexes, QObject* parent)
    : SingleInstance(parent)
    , m_mutexes(mutexes) {
}

LocalSocketSingleInstance::~LocalSocketSingleInstance() {
    if (m_server)
        m_server->close();
}

QString LocalSocketSingleInstance::socketPath(const QString& name) {
    QString file = FlockNamedMutexes::lockFileName(name);
    file.chop(int(qstrlen(".lock")));
    return xdgRuntimeDir() + QLatin1Char('/') + file + QStringLiteral(".socket");
}

SingleInstance::Claim LocalSocketSingleInstance::claim(const QString& name, const QStringList& arguments) {
    const QDeadlineTimer deadline(HandOverMs);
    for (;;) {
        m_lock = m_mutexes.tryAcquire(name);
        if (m_lock) {
            listen(name);
            return Claim::First;
        }
        if (handOver(name, arguments))
            return Claim::HandedOver;
        if (deadline.hasExpired())
            return Claim::Unanswered;
        QThread::msleep(StepMs);
    }
}

void LocalSocketSingleInstance::listen(const QString& name) {
    const QString path = socketPath(name);
    // Whoever held the mutex before is gone: a socket file left behind is dead.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qWarning("kvupdate: cannot answer later starts on %s: %s", qPrintable(path),
                 qPrintable(m_server->errorString()));
        return; // still the one instance; later starts end without being heard
    }
    connect(m_server, &QLocalServer::newConnection, this, &LocalSocketSingleInstance::accept);
}

void LocalSocketSingleInstance::accept() {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!peerIsOwnUser(*peer)) {
            peer->abort();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readFrom(peer); });
        readFrom(peer);
    }
}

void LocalSocketSingleInstance::readFrom(QLocalSocket* peer) {
    if (peer->bytesAvailable() > MaxMessage) {
        peer->abort();
        return;
    }
    QDataStream in(peer);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    quint32 magic = 0;
    QStringList arguments;
    in >> magic >> arguments;
    if (!in.commitTransaction())
        return; // not all there yet
    if (magic != Magic) {
        peer->abort();
        return;
    }
    peer->write(&Receipt, 1);
    peer->flush();
    peer->disconnectFromServer();
    Q_EMIT argumentsReceived(arguments);
}

bool LocalSocketSingleInstance::handOver(const QString& name, const QStringList& arguments) {
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    if (!socket.waitForConnected(StepMs * 10))
        return false;
    if (!peerIsOwnUser(socket))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Magic << arguments;
    socket.write(message);
    if (!socket.waitForBytesWritten(HandOverMs))
        return false;
    const QDeadlineTimer deadline(HandOverMs);
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == Receipt;
}

} // namespace kv::platform

// Its meta-object here rather than in the library's shared moc unit: a program that never
// creates the hand-over then links none of it, and with it no Qt Network.
#include "moc_LocalSocketSingleInstance.cpp"
