/*
 * Implements a test HTTP/1.1 server whose network work all happens in a Worker moved to the
 * server's own QThread. start creates the worker, starts the thread and runs Worker::start there
 * through a blocking queued call, so listen returns only once the port is known. The worker parses
 * requests from per-socket buffers and gets each reply from the owner's replyFor, which records
 * the request and picks the route under m_mutex; route, requests and connectionsAccepted take the
 * same mutex from the test's thread. The destructor stops the worker on its own thread before
 * quitting the thread and deleting the worker.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QHash>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace kv::test {

namespace {

// Gives only the phrase for the status line; any status not listed, such as 418, gets the word
// Status.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Names are compared without regard to case, so a reply carrying content-length counts as having
// Content-Length.
bool hasHeader(const QList<LoopbackHttpServer::Header>& headers, const QByteArray& name) {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// Lives on the server's thread and owns everything network there.
class LoopbackHttpServer::Worker final : public QObject {
public:
    explicit Worker(LoopbackHttpServer& owner)
        : m_owner(owner) {}

    // Returns the port, or 0 when the certificate or key file cannot be opened or listen fails; an
    // empty certificate path means plain TCP.
    quint16 start(const QString& certificateFile, const QString& keyFile) {
        if (certificateFile.isEmpty()) {
            m_server = new QTcpServer(this);
        } else {
            auto* tls = new QSslServer(this);
            QFile certificate(certificateFile);
            QFile key(keyFile);
            if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
                return 0;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(certificate.readAll(), QSsl::Pem));
            const QByteArray pem = key.readAll();
            // The key type is not given, so the PEM is tried as EC first and then as RSA; if both
            // fail, the null key is set as it is.
            QSslKey privateKey(pem, QSsl::Ec, QSsl::Pem);
            if (privateKey.isNull())
                privateKey = QSslKey(pem, QSsl::Rsa, QSsl::Pem);
            configuration.setPrivateKey(privateKey);
            // The server asks clients for no certificate.
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(configuration);
            m_server = tls;
        }
        // The same signal serves plain and TLS servers, once a socket can be taken with
        // nextPendingConnection.
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
        // Port 0 lets the system pick a free port, which serverPort then reads back.
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        return m_server->serverPort();
    }

    // Runs on the worker's thread. The keys are copied first because abort can emit disconnected,
    // whose handler removes the socket from m_buffers.
    void stop() {
        if (m_server)
            m_server->close();
        const auto sockets = m_buffers.keys();
        for (QTcpSocket* socket : sockets)
            socket->abort();
        m_buffers.clear();
        delete m_server;
        m_server = nullptr;
    }

private:
    void accept() {
        // Takes every queued connection in one pass; each is counted under the owner's lock and
        // gets an empty buffer.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_owner.noteConnection();
            m_buffers.insert(socket, {});
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Data may have arrived before readyRead was connected, so it is read now rather than
            // waiting for more to arrive.
            if (socket->bytesAvailable() > 0)
                read(socket);
        }
    }

    void read(QTcpSocket* socket) {
        auto it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
        it->append(socket->readAll());
        // Every complete request in the buffer, in order (a client may reuse the connection).
        for (;;) {
            QByteArray& buffer = m_buffers[socket];
            // A request is handled only once its head, up to the blank line, is complete; until
            // then the bytes wait for the next readyRead.
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            // Lines are split on \n and then trimmed, which also drops the \r of each CRLF.
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            Request request;
            // For a request line such as "GET /a?q=1 HTTP/1.1", word 0 is the method and word 1
            // the target.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            qint64 length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                // Lines without a colon, or starting with one, are skipped.
                if (colon <= 0)
                    continue;
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            // A missing or non-numeric Content-Length gives 0, so such a request is taken as
            // having no body; the body is read only by this length.
            length = request.header("Content-Length").toLongLong();
            // For a head ending at offset 100 with Content-Length 20, the buffer must hold 124
            // bytes: the head, the 4-byte blank line and the body.
            if (buffer.size() < headEnd + 4 + length)
                return;
            request.body = buffer.mid(headEnd + 4, length);
            // The request is removed before answering, so a second request sent on the same
            // connection is parsed on the next pass.
            buffer.remove(0, headEnd + 4 + length);
            if (!answer(socket, m_owner.replyFor(request)))
                return; // the socket is closing
        }
    }

    // False when the connection ends here.
    static bool answer(QTcpSocket* socket, const Reply& reply) {
        // Silent records the request and writes nothing but keeps the connection open;
        // CloseWithoutAnswer closes before any byte is written.
        switch (reply.mode) {
        case Reply::Mode::Silent:
            return true;
        case Reply::Mode::CloseWithoutAnswer:
            socket->disconnectFromHost();
            return false;
        case Reply::Mode::Answer:
        case Reply::Mode::DropMidBody:
            break;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        // A body sent in chunks, as the reply's own headers say, announces no length.
        if (!hasHeader(reply.headers, "Content-Length") && !hasHeader(reply.headers, "Transfer-Encoding"))
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "\r\n";
        socket->write(head);
        // The head has already announced the whole body's length; only the first dropAfter bytes
        // follow, for example 10 of 100.
        if (reply.mode == Reply::Mode::DropMidBody) {
            socket->write(reply.body.left(reply.dropAfter));
            socket->disconnectFromHost(); // sends what is queued, then closes
            return false;
        }
        socket->write(reply.body);
        return true;
    }

    LoopbackHttpServer& m_owner;
    QTcpServer* m_server = nullptr;
    // Bytes received but not yet parsed, one buffer per open socket; read ignores a socket that is
    // not in this map.
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Returns the first match, so when a header is repeated its later values are ignored.
QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::ok(QByteArray body, QByteArray contentType) {
    Reply reply;
    reply.body = std::move(body);
    reply.headers.append({"Content-Type", std::move(contentType)});
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::withStatus(int status, QByteArray body) {
    // Built on ok, so it carries Content-Type text/html; redirect adds a Location header to this
    // with the body "moved".
    Reply reply = ok(std::move(body), "text/html");
    reply.status = status;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::redirect(QByteArray location, int status) {
    Reply reply = withStatus(status, "moved");
    reply.headers.append({"Location", std::move(location)});
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::silent() {
    Reply reply;
    reply.mode = Mode::Silent;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::dropMidBody(QByteArray body, qint64 bytesSent) {
    Reply reply = ok(std::move(body), "application/octet-stream");
    reply.mode = Mode::DropMidBody;
    reply.dropAfter = bytesSent;
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::closeWithoutAnswer() {
    Reply reply;
    reply.mode = Mode::CloseWithoutAnswer;
    return reply;
}

LoopbackHttpServer::LoopbackHttpServer() {
    m_thread.setObjectName(u"LoopbackHttpServer"_s);
}

// The blocking call makes stop run on the server thread and finish before the thread quits, and
// the worker is deleted only after wait. When listen was never called, m_worker is null and only
// the idle thread is destroyed.
LoopbackHttpServer::~LoopbackHttpServer() {
    if (m_worker) {
        QMetaObject::invokeMethod(
            m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_worker;
    }
}

bool LoopbackHttpServer::listen() {
    return start({}, {});
}

bool LoopbackHttpServer::listenTls(const QString& certificateFile, const QString& keyFile) {
    // m_tls is set even when starting fails, so url still says https afterwards.
    m_tls = true;
    return start(certificateFile, keyFile);
}

bool LoopbackHttpServer::start(const QString& certificateFile, const QString& keyFile) {
    // A second listen or listenTls on the same server is refused.
    if (m_worker)
        return false;
    m_worker = new Worker(*this);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    quint16 port = 0;
    // The blocking queued call runs Worker::start on the new thread and waits, so the reference
    // captures of port and the file names stay valid.
    QMetaObject::invokeMethod(
        m_worker, [&] { port = m_worker->start(certificateFile, keyFile); }, Qt::BlockingQueuedConnection);
    m_port = port;
    // After a failure m_port stays 0, and the worker and thread remain until the destructor.
    return port != 0;
}

QString LoopbackHttpServer::url(const QString& path) const {
    return (m_tls ? u"https"_s : u"http"_s) + u"://127.0.0.1:"_s + QString::number(m_port) + path;
}

void LoopbackHttpServer::route(const QByteArray& path, Reply reply) {
    // The reply is moved into a handler that returns a copy of it for each request.
    route(path, [reply = std::move(reply)](const Request&) { return reply; });
}

void LoopbackHttpServer::route(const QByteArray& path, Handler handler) {
    const QMutexLocker lock(&m_mutex);
    // Routing a path again replaces its handler in place, so each path has only one entry.
    for (auto& entry : m_routes) {
        if (entry.first == path) {
            entry.second = std::move(handler);
            return;
        }
    }
    m_routes.append({path, std::move(handler)});
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

int LoopbackHttpServer::connectionsAccepted() const {
    const QMutexLocker lock(&m_mutex);
    return m_connections;
}

void LoopbackHttpServer::noteConnection() {
    const QMutexLocker lock(&m_mutex);
    ++m_connections;
}

// Called on the server thread for each parsed request; every request is recorded, including one
// that ends up answered with 404.
LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const Request& request) {
    Handler handler;
    {
        const QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        for (const auto& entry : std::as_const(m_routes)) {
            // Matched exactly against path(), which leaves out the query; since each path has one
            // entry, at most one route matches.
            if (entry.first == request.path())
                handler = entry.second;
        }
    }
    // Outside the lock: a handler may look at requests() itself.
    return handler ? handler(request) : Reply::withStatus(404, "not found");
}

} // namespace kv::test
