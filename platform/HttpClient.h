#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace kv::platform {

// One HTTP request. Only http and https addresses are fetched, also after a redirect;
// https certificates are always verified.
struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers; // extra request headers, sent as given
    QByteArray body;                              // the POST body
    QByteArray userAgent;                         // empty: the client's default
    bool followRedirects = true;
    bool noProxy = false;    // ignore proxy settings of the environment
    bool useCookies = false; // keep the cookies a server sets for the client's later requests

    // No request waits forever: connecting, a transfer that stalls below
    // lowSpeedBytesPerSecond for lowSpeedSeconds, and (when > 0) the whole request are bounded.
    int connectTimeoutMs = 15000;
    int lowSpeedSeconds = 30;
    int lowSpeedBytesPerSecond = 1;
    int totalTimeoutMs = 0;

    // fetch() keeps at most this many bytes of a body in memory: a server that announces or
    // sends more ends the transfer with a BadFormat error, so an answer never grows without
    // bound. download() streams to a file and does not look at it.
    qint64 maxFetchBytes = 16 * 1024 * 1024;
};

struct HttpResponse {
    int status = 0;         // the last answer's HTTP status
    QByteArray contentType; // its Content-Type header
    QString effectiveUrl;   // the address that answered, after redirects
    QByteArray body;        // the body, for fetch(); empty for download()
    qint64 bodyBytes = 0;   // bytes received for the body
};

// Called as bytes arrive; answering false cancels the transfer (the result is then an
// error of code Cancelled). `total` is -1 while the size is unknown.
using HttpProgress = std::function<bool(qint64 done, qint64 total)>;

// A client for one thread at a time. An HTTP status of 400 or more is not an error here:
// the caller sees it in the response and decides; errors are failures to get an answer
// (address, scheme, name lookup, connection, certificate, time-out, cancel, file).
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // The whole body into memory (small documents: configuration, service description, SOAP).
    virtual Result<HttpResponse> fetch(const HttpRequest& request, const HttpProgress& progress = {}) = 0;
    // The body streamed into `filePath` (created or truncated), never held in memory. The
    // caller removes the file after a failure or a cancel.
    virtual Result<HttpResponse> download(const HttpRequest& request, const QString& filePath,
                                          const HttpProgress& progress = {}) = 0;
};

// Makes clients: each thread that talks HTTP takes its own.
class HttpClientFactory {
public:
    virtual ~HttpClientFactory() = default;
    virtual std::unique_ptr<HttpClient> create() = 0;
};

} // namespace kv::platform
