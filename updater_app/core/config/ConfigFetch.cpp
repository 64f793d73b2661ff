/*
 * Turns the configured address into the raw bytes of the configuration document. fetch picks the
 * source by the scheme before the first colon: http and https go to fetchHttp, while paths and
 * file: URLs go to readFile. Both routes bound what they take by the document size limit, and
 * every failure comes back as a Result error instead of bytes.
 */
#include "updater_app/core/config/ConfigFetch.h"

#include "platform/HttpClient.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace kv::updater {

namespace {

Result<QByteArray> fetchHttp(const QString& address, platform::HttpClientFactory& factory,
                             const DocumentLimits& limits) {
    platform::HttpRequest request;
    request.url = address;
    // The client is given the size limit as its bound for the body, the same limit readFile
    // applies to a file.
    request.maxFetchBytes = limits.maxBytes;
    request.connectTimeoutMs = ConfigFetch::connectTimeoutMs;
    request.totalTimeoutMs = ConfigFetch::totalTimeoutMs;
    const std::unique_ptr<platform::HttpClient> client = factory.create();
    Result<platform::HttpResponse> response = client->fetch(request);
    if (!response)
        return response.error();
    // Bytes that come with any status outside 200 to 299, such as 404 or 301, are still refused as
    // a Network error naming the address and the status.
    if (response->status < 200 || response->status > 299)
        return Error::network(QStringLiteral("%1 answered HTTP status %2").arg(address).arg(response->status));
    return std::move(response->body);
}

Result<QByteArray> readFile(const QString& path, const DocumentLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // Asking for one byte past the limit tells a file of exactly maxBytes, which is accepted, from
    // a longer one, which is refused, without reading the rest. With the default limit the read
    // asks for 1048577 bytes.
    QByteArray text = file.read(qint64(limits.maxBytes) + 1);
    if (text.size() > limits.maxBytes)
        return Error::badFormat(
            QStringLiteral("%1 is longer than the %2 bytes a configuration may have").arg(path).arg(limits.maxBytes));
    return text;
}

} // namespace

Result<QByteArray> ConfigFetch::fetch(const QString& address, platform::HttpClientFactory& http,
                                      const DocumentLimits& limits) {
    const QString trimmed = address.trimmed();
    // The pattern is URI scheme syntax: a letter, then letters, digits, "+", "." or "-", then a
    // colon. "C:\x" matches with a capture one letter long.
    static const QRegularExpression schemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch scheme = schemePrefix.match(trimmed);
    // A single letter before the colon is a drive, as in a path the installer wrote.
    if (!scheme.hasMatch() || scheme.capturedLength(1) == 1)
        return readFile(trimmed, limits);
    // Schemes are compared in lower case, so "HTTPS:" and "File:" are handled like their
    // lower-case forms.
    const QString name = scheme.captured(1).toLower();
    if (name == u"http" || name == u"https")
        return fetchHttp(trimmed, http, limits);
    if (name == u"file")
        return readFile(QUrl(trimmed).toLocalFile(), limits);
    return Error::failed(QStringLiteral("unsupported configuration address %1").arg(trimmed));
}

} // namespace kv::updater
