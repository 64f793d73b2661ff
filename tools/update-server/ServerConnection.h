#pragma once

#include "HttpReply.h"
#include "HttpRequestData.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace kv::updateserver {

class UpdateServer;

// One client connection: reads one HTTP/1.1 request, has the server decide the answer and
// sends it, then closes. Files go out in pieces as the socket drains, so a file of any
// size costs a fixed amount of memory.
class ServerConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerConnection)

public:
    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 8 * 1024 * 1024;

    ServerConnection(QTcpSocket* socket, UpdateServer* server);
    ~ServerConnection() override;

private:
    void readAvailable();
    bool parseHead(qsizetype headEnd);
    void send(const HttpReply& reply);
    void sendHead(int status, const QByteArray& contentType, qint64 length);
    void pumpFile();
    void finish();

    QTcpSocket* m_socket;
    QPointer<UpdateServer> m_server;
    QByteArray m_buffer;
    HttpRequestData m_request;
    qint64 m_bodyLength = -1; // -1 until the head is read
    bool m_answered = false;
    std::unique_ptr<QFile> m_file;
};

} // namespace kv::updateserver
