#pragma once

#include "platform/HttpClient.h"

#include <QByteArrayList>

typedef void CURL;

namespace kv::platform {

// HTTP over one libcurl easy handle, reused for every request of the client so that
// connections, name lookups and TLS sessions carry over (the SOAP calls of a wizard run go
// to the same server one after the other). Used by one thread at a time.
//
// Every request is bounded (connect time-out, low-speed time-out, optional total time-out),
// goes to http and https addresses only, also through redirects, and verifies the server's
// certificate and name. Cookies live in this client's memory only, and only requests that
// ask for them send or keep them.
class CurlHttpClient final : public HttpClient {
    Q_DISABLE_COPY_MOVE(CurlHttpClient)

public:
    // caFile: a PEM file of certificate authorities trusted instead of the system's. Only code
    // that builds the client itself can give one (tests with their own authority); the
    // platform's factory never does, and no setting, variable or file can change it.
    explicit CurlHttpClient(QString caFile = {});
    ~CurlHttpClient() override;

    Result<HttpResponse> fetch(const HttpRequest& request, const HttpProgress& progress = {}) override;
    Result<HttpResponse> download(const HttpRequest& request, const QString& filePath,
                                  const HttpProgress& progress = {}) override;

    // The user agent of requests that name none.
    static QByteArray defaultUserAgent();

private:
    struct Transfer;

    Result<HttpResponse> perform(const HttpRequest& request, Transfer& transfer);

    QString m_caFile;
    CURL* m_handle = nullptr;
    QByteArrayList m_cookies; // kept between requests, in libcurl's Netscape line form
};

} // namespace kv::platform
