/*
 * Handles one HTTP exchange on one socket. Incoming bytes collect in m_buffer until the head is
 * complete; parseHead then fills m_request and the expected body length. readAvailable waits for
 * the whole body, asks the server for a reply and sends it, either at once or after the reply's
 * delay. A body held in memory goes out in one write, while a file is fed in by pumpFile each time
 * the socket reports written bytes. After the answer the socket is closed, and its disconnected
 * signal deletes the connection.
 */
#include "ServerConnection.h"

#include "UpdateServer.h"

#include <QTimer>
#include <QUrl>

namespace kv::updateserver {

namespace {

// Files are read 64 KiB at a time, and only about four chunks wait in the socket, so a download
// holds roughly 256 KiB of memory however large the file.
constexpr qint64 fileChunkBytes = 64 * 1024;
constexpr qint64 maxQueuedBytes = 4 * fileChunkBytes;

// A status not listed still gets a phrase, e.g. "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

ServerConnection::ServerConnection(QTcpSocket* socket, UpdateServer* server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server) {
    // The socket becomes a child of the connection so both are deleted together; the connection
    // itself is a child of the server.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerConnection::readAvailable);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ServerConnection::pumpFile);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Picks up any bytes that arrived before readyRead was connected.
    readAvailable();
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::readAvailable() {
    if (m_answered) {
        m_socket->readAll(); // one request per connection; anything after it is ignored
        return;
    }
    m_buffer += m_socket->readAll();
    // Without a blank line yet, a buffer over maxHeaderBytes gets a 431 reply; a smaller one just
    // waits for more bytes.
    if (m_bodyLength < 0) {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_buffer.size() > maxHeaderBytes)
                send(HttpReply::text(431, QStringLiteral("the request head is too large")));
            return;
        }
        if (!parseHead(headEnd))
            return;
    }
    // With Content-Length 10 and 6 bytes buffered, this waits. Once 10 or more bytes are here,
    // anything past the 10th is discarded with the buffer.
    if (m_buffer.size() < m_bodyLength)
        return;
    m_request.body = m_buffer.left(m_bodyLength);
    m_buffer.clear();
    // m_server is a QPointer, so once the server has been destroyed the client gets 503 instead of
    // a call through a dangling pointer.
    HttpReply reply = m_server ? m_server->handle(m_request) : HttpReply::text(503, QStringLiteral("shutting down"));
    m_answered = true;
    // m_answered is already set, so bytes arriving during the wait are discarded. The timer's
    // context is this object, so the delayed send never runs after the connection is gone.
    if (reply.delayMs > 0) {
        const int delay = reply.delayMs;
        reply.delayMs = 0;
        QTimer::singleShot(delay, this, [this, reply] { send(reply); });
        return;
    }
    send(reply);
}

// On a rejected head it sends the error reply itself and returns false, so readAvailable stops
// there.
bool ServerConnection::parseHead(qsizetype headEnd) {
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    // Removes the head plus its four-byte blank line, leaving only the first body bytes in the
    // buffer.
    m_buffer.remove(0, headEnd + 4);
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        send(HttpReply::text(400, QStringLiteral("this is no HTTP/1.x request line")));
        return false;
    }
    m_request.method = requestLine.at(0);
    QByteArray target = requestLine.at(1);
    if (!target.startsWith('/'))
        target = QUrl(QString::fromLatin1(target)).path(QUrl::FullyEncoded).toLatin1();
    target = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    // An escaped "/" stays in the path as it came, as common web servers keep it (and then
    // find no such file): it separates nothing.
    target.replace("%2F", "%252F").replace("%2f", "%252f");
    m_request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        const QByteArray earlier = m_request.headers.value(name);
        // A repeated header keeps all its values, joined with ", ", as in "a, b".
        m_request.headers.insert(name, earlier.isEmpty() ? value : earlier + ", " + value);
    }
    if (m_request.hasHeader("transfer-encoding")) {
        send(HttpReply::text(501, QStringLiteral("request bodies must come with a Content-Length")));
        return false;
    }
    bool ok = true;
    m_bodyLength = m_request.hasHeader("content-length") ? m_request.header("content-length").toLongLong(&ok) : 0;
    if (!ok || m_bodyLength < 0) {
        send(HttpReply::text(400, QStringLiteral("the Content-Length is no number")));
        return false;
    }
    if (m_bodyLength > maxBodyBytes) {
        send(HttpReply::text(413, QStringLiteral("request bodies are limited to %1 bytes").arg(maxBodyBytes)));
        return false;
    }
    // Sends 100 Continue only if the body has not already arrived with the head.
    if (m_request.header("expect").toLower() == "100-continue" && m_buffer.size() < m_bodyLength)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

// A file that cannot be opened becomes a 500 text reply, sent through this method again.
void ServerConnection::send(const HttpReply& reply) {
    m_answered = true;
    if (reply.drop) {
        m_socket->abort();
        deleteLater();
        return;
    }
    if (!reply.filePath.isEmpty()) {
        auto file = std::make_unique<QFile>(reply.filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            send(HttpReply::text(500, QStringLiteral("cannot read the file: %1").arg(file->errorString())));
            return;
        }
        sendHead(reply.status, reply.contentType, file->size());
        m_file = std::move(file);
        pumpFile();
        return;
    }
    sendHead(reply.status, reply.contentType, reply.body.size());
    m_socket->write(reply.body);
    finish();
}

void ServerConnection::sendHead(int status, const QByteArray& contentType, qint64 length) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
}

// Runs once from send and again on each bytesWritten signal; it does nothing when no file is being
// sent.
void ServerConnection::pumpFile() {
    if (!m_file)
        return;
    while (m_socket->bytesToWrite() < maxQueuedBytes && !m_file->atEnd()) {
        const QByteArray chunk = m_file->read(fileChunkBytes);
        if (chunk.isEmpty()) {
            m_socket->abort(); // the file went away underneath: the client sees a short body
            deleteLater();
            return;
        }
        m_socket->write(chunk);
    }
    if (m_file->atEnd()) {
        m_file.reset();
        finish();
    }
}

// disconnectFromHost lets the queued bytes go out before closing; the disconnected signal then
// deletes the connection.
void ServerConnection::finish() {
    m_socket->disconnectFromHost();
}

} // namespace kv::updateserver
