#pragma once

#include <QByteArray>
#include <QString>

namespace kv::updateserver {

// What the server answers to one request.
struct HttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QString filePath;  // when set, the body is this file, streamed from disk
    bool drop = false; // close the connection without an answer
    int delayMs = 0;   // wait this long first

    static HttpReply text(int status, const QString& message) {
        HttpReply reply;
        reply.status = status;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = message.toUtf8() + '\n';
        return reply;
    }
    static HttpReply xml(int status, QByteArray body) {
        HttpReply reply;
        reply.status = status;
        reply.contentType = "text/xml; charset=utf-8";
        reply.body = std::move(body);
        return reply;
    }
};

} // namespace kv::updateserver
