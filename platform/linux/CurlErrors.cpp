/*
 * Turns a failed libcurl transfer, described by a Failure, into an Error whose kind and text fit
 * the failure code. endpoint names the server, using "the server" when there is no host and adding
 * the port when it is positive. withDetail appends the request address and, when present,
 * libcurl's own error text.
 */
#include "platform/linux/CurlErrors.h"

using namespace Qt::StringLiterals;

namespace kv::platform::curlerrors {

namespace {

QString seconds(int milliseconds) {
    // Converts milliseconds to seconds with at most three significant digits: 2500 gives "2.5" and
    // 30000 gives "30".
    return QString::number(milliseconds / 1000.0, 'g', 3);
}

QString endpoint(const Failure& f) {
    if (f.host.isEmpty())
        return u"the server"_s;
    return f.port > 0 ? f.host + u" port "_s + QString::number(f.port) : f.host;
}

QString withDetail(const QString& text, const Failure& f) {
    // The address goes in brackets even when it is empty; the detail follows a colon only when
    // libcurl gave one.
    QString message = text + u" ("_s + f.address + u")"_s;
    if (!f.detail.isEmpty())
        message += u": "_s + f.detail;
    return message;
}

} // namespace

Error toError(const Failure& f) {
    const QString server = endpoint(f);
    switch (f.code) {
    case CURLE_URL_MALFORMAT:
        return Error::badFormat(withDetail(u"The address is not a valid web address"_s, f));
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Only reachable through a redirect: the request's own scheme is checked before.
        return Error::network(withDetail(
            server + u" redirected to an address that is neither http nor https; the redirect was refused"_s, f));
    case CURLE_TOO_MANY_REDIRECTS:
        return Error::network(withDetail(server + u" redirected too many times"_s, f));
    case CURLE_COULDNT_RESOLVE_HOST:
        // Names the host alone rather than the endpoint, so the port is left out.
        return Error::network(withDetail(u"The host name "_s + f.host +
                                             u" could not be resolved; check the address and the Internet connection"_s,
                                         f));
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Error::network(withDetail(u"The proxy server could not be resolved; check the proxy settings"_s, f));
    case CURLE_COULDNT_CONNECT:
        return Error::network(
            withDetail(u"Cannot connect to "_s + server + u"; check the address and that the server is running"_s, f));
    case CURLE_OPERATION_TIMEDOUT:
        // Three bounds can end the transfer. The total bound is checked first, then whether a
        // connection was ever made; otherwise the low-speed bound is taken as the one that ran
        // out.
        if (f.totalTimeUsedUp)
            return Error::timedOut(withDetail(
                server + u" did not complete the request within "_s + seconds(f.totalTimeoutMs) + u" s"_s, f));
        if (!f.connected)
            return Error::timedOut(
                withDetail(u"No connection to "_s + server + u" within "_s + seconds(f.connectTimeoutMs) + u" s"_s, f));
        return Error::timedOut(withDetail(server + u" sent no data for "_s + QString::number(f.lowSpeedSeconds) +
                                              u" s after "_s + QString::number(f.bodyBytes) + u" bytes"_s,
                                          f));
    case CURLE_PEER_FAILED_VERIFICATION:
        return Error::network(
            withDetail(u"The certificate of "_s + server + u" could not be verified; the connection was refused"_s, f));
    case CURLE_SSL_CONNECT_ERROR:
    // These TLS failures share one message; the detail appended by withDetail carries what
    // differs.
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return Error::network(withDetail(u"The secure connection to "_s + server + u" failed"_s, f));
    case CURLE_GOT_NOTHING:
        return Error::network(withDetail(server + u" closed the connection without an answer"_s, f));
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        // bodyBytes shows how far the transfer got before it broke off.
        return Error::network(withDetail(
            u"The connection to "_s + server + u" broke off after "_s + QString::number(f.bodyBytes) + u" bytes"_s, f));
    case CURLE_WEIRD_SERVER_REPLY:
        return Error::network(withDetail(server + u" gave an answer that is not HTTP"_s, f));
    case CURLE_OUT_OF_MEMORY:
        return Error::failed(withDetail(u"Out of memory during the transfer"_s, f));
    // Any other code uses libcurl's own text for it, after the server's name.
    default:
        return Error::network(withDetail(
            u"The transfer from "_s + server + u" failed: "_s + QString::fromUtf8(curl_easy_strerror(f.code)), f));
    }
}

} // namespace kv::platform::curlerrors
