#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>

#include <functional>

class QObject;

namespace kv::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks HTTP. It runs on a
// thread of its own, so a client under test may block the test's thread while it waits for
// an answer. Each path gets a reply (or a handler that makes one); the server keeps every
// request it got. It can also misbehave as real servers do: stay silent, drop the connection
// in the middle of a body, or close without answering.
class LoopbackHttpServer final {
    Q_DISABLE_COPY_MOVE(LoopbackHttpServer)

public:
    using Header = QPair<QByteArray, QByteArray>;

    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<Header> headers;
        QByteArray body;

        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
        // The first header of that name, compared without regard to case; empty when none.
        QByteArray header(const QByteArray& name) const;
    };

    struct Reply {
        enum class Mode {
            Answer,             // status, headers and body
            Silent,             // read the request, never answer
            DropMidBody,        // announce the whole body, send dropAfter bytes of it, close
            CloseWithoutAnswer, // close the connection at once
        };

        int status = 200;
        QList<Header> headers;
        QByteArray body;
        Mode mode = Mode::Answer;
        qint64 dropAfter = 0;

        static Reply ok(QByteArray body, QByteArray contentType = "text/plain");
        static Reply withStatus(int status, QByteArray body = {});
        static Reply redirect(QByteArray location, int status = 302);
        static Reply silent();
        static Reply dropMidBody(QByteArray body, qint64 bytesSent);
        static Reply closeWithoutAnswer();
    };

    using Handler = std::function<Reply(const Request&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    // Listens on a free port of 127.0.0.1; false when that fails.
    bool listen();
    // The same over TLS with the given PEM certificate and key.
    bool listenTls(const QString& certificateFile, const QString& keyFile);

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or https) followed by path.
    QString url(const QString& path) const;

    // Handlers run on the server's thread. A path without a handler is answered with 404.
    void route(const QByteArray& path, Reply reply);
    void route(const QByteArray& path, Handler handler);

    QList<Request> requests() const;
    int connectionsAccepted() const;

private:
    class Worker;
    friend class Worker;

    Reply replyFor(const Request& request);
    void noteConnection();

    bool start(const QString& certificateFile, const QString& keyFile);

    QThread m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;

    mutable QMutex m_mutex;
    QList<QPair<QByteArray, Handler>> m_routes;
    QList<Request> m_requests;
    int m_connections = 0;
};

} // namespace kv::test
