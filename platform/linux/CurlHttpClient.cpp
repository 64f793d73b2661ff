#include "platform/linux/CurlHttpClient.h"

#include "platform/linux/CurlErrors.h"
#include "platform/linux/CurlGlobal.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

// Schemes a request may use, also after a redirect: a server must not be able to send the
// client to a file, an FTP site or any of the other protocols libcurl speaks. Once on https, a
// transfer stays there (Transfer::onRequest).
constexpr const char* allowedProtocols = "http,https";
constexpr long maxRedirects = 10;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

bool isTokenChar(char c) {
    // RFC 9110 token characters: a header name with anything else would change the request.
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           extra.find(c) != std::string_view::npos;
}

bool isHeaderName(const QByteArray& name) {
    if (name.isEmpty())
        return false;
    for (char c : name) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool isHeaderValue(const QByteArray& value) {
    // A line break would smuggle a header or a whole request in after this one.
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

QString displayAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo);
}

} // namespace

// The state of one running request, shared with libcurl's callbacks.
struct CurlHttpClient::Transfer {
    CURL* handle = nullptr;
    QByteArray* memory = nullptr; // fetch(): the body goes here, at most memoryLimit bytes of it
    qint64 memoryLimit = 0;
    QFile* file = nullptr; // download(): or here
    const HttpProgress* progress = nullptr;
    qint64 bodyBytes = 0;
    bool cancelled = false;
    bool writeFailed = false;
    bool tooLarge = false;
    bool secure = false;     // a request of this transfer went over https
    bool downgraded = false; // a redirect from there to http was refused

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const size_t length = size * count;
        const auto bytes = static_cast<qint64>(length);
        if (transfer->memory) {
            if (transfer->bodyBytes + bytes > transfer->memoryLimit) {
                transfer->tooLarge = true;
                return 0; // ends the transfer with CURLE_WRITE_ERROR
            }
            transfer->memory->append(data, bytes);
        } else if (transfer->file && transfer->file->write(data, bytes) != bytes) {
            transfer->writeFailed = true;
            return 0; // ends the transfer with CURLE_WRITE_ERROR
        }
        transfer->bodyBytes += bytes;
        return length;
    }

    // libcurl calls this before each request of a transfer, the first and every redirect's,
    // with the address it is about to ask. A redirect from https to plain http would hand
    // what an authenticated server sent on to anyone on the way: it ends the transfer.
    static int onRequest(void* self, char*, char*, int, int) {
        auto* transfer = static_cast<Transfer*>(self);
        const char* address = nullptr;
        curl_easy_getinfo(transfer->handle, CURLINFO_EFFECTIVE_URL, &address);
        const bool secure = address && qstrnicmp(address, "https:", 6) == 0;
        if (transfer->secure && !secure) {
            transfer->downgraded = true;
            return CURL_PREREQFUNC_ABORT;
        }
        transfer->secure = secure;
        return CURL_PREREQFUNC_OK;
    }

    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<Transfer*>(self);
        if (!transfer->progress || !*transfer->progress)
            return 0;
        // libcurl calls this while bytes arrive and at least once a second while the
        // line is quiet, so a caller that keeps a window alive here stays responsive.
        if (!(*transfer->progress)(transfer->bodyBytes, downloadTotal > 0 ? downloadTotal : -1)) {
            transfer->cancelled = true;
            return 1; // ends the transfer with CURLE_ABORTED_BY_CALLBACK
        }
        return 0;
    }
};

CurlHttpClient::CurlHttpClient(QString caFile)
    : m_caFile(std::move(caFile)) {
    if (curlglobal::ensureInitialised())
        m_handle = curl_easy_init();
}

CurlHttpClient::~CurlHttpClient() {
    if (m_handle)
        curl_easy_cleanup(m_handle);
}

QByteArray CurlHttpClient::defaultUserAgent() {
    return "kvsuite libcurl/" + QByteArray(curl_version_info(CURLVERSION_NOW)->version);
}

Result<HttpResponse> CurlHttpClient::fetch(const HttpRequest& request, const HttpProgress& progress) {
    Transfer transfer;
    QByteArray body;
    transfer.memory = &body;
    transfer.memoryLimit = std::max<qint64>(request.maxFetchBytes, 0);
    transfer.progress = &progress;
    Result<HttpResponse> result = perform(request, transfer);
    if (result)
        result->body = std::move(body);
    return result;
}

Result<HttpResponse> CurlHttpClient::download(const HttpRequest& request, const QString& filePath,
                                              const HttpProgress& progress) {
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error::io(u"Cannot create the download file "_s + filePath + u": "_s + file.errorString());
    Transfer transfer;
    transfer.file = &file;
    transfer.progress = &progress;
    Result<HttpResponse> result = perform(request, transfer);
    const bool flushed = file.flush();
    file.close();
    if (result && (!flushed || file.error() != QFileDevice::NoError))
        return Error::io(u"Cannot write the download file "_s + filePath + u": "_s + file.errorString());
    return result;
}

Result<HttpResponse> CurlHttpClient::perform(const HttpRequest& request, Transfer& transfer) {
    if (!m_handle)
        return Error::failed(u"The HTTP library could not be initialised"_s);

    // The address is checked here, before libcurl sees it, so that a wrong one is reported as
    // such and not as some failure on the way.
    const QUrl url(request.url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return Error::badFormat(u"The address \""_s + request.url + u"\" is not a valid web address"_s);
    if (scheme != u"http"_s && scheme != u"https"_s)
        return Error::badFormat(u"The address \""_s + displayAddress(url) +
                                u"\" is not an http or https address; no other kind is fetched"_s);

    Slist headers;
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
        if (!isHeaderName(name) || !isHeaderValue(value))
            return Error::badFormat(u"The request header \""_s + QString::fromLatin1(name.left(64)) +
                                    u"\" is not valid; the request to "_s + displayAddress(url) + u" was not sent"_s);
        hasExpect = hasExpect || name.compare("Expect", Qt::CaseInsensitive) == 0;
        // "Name;" is libcurl's way of sending a header with an empty value.
        const QByteArray line = value.isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value);
        curl_slist* grown = curl_slist_append(headers.get(), line.constData());
        if (!grown)
            return Error::failed(u"Out of memory while building the request"_s);
        headers.release();
        headers.reset(grown);
    }
    if (!hasExpect) {
        // libcurl would wait for a "100 Continue" before larger POST bodies; plain servers
        // never send one and the request would stall for a second each time.
        curl_slist* grown = curl_slist_append(headers.get(), "Expect:");
        if (!grown)
            return Error::failed(u"Out of memory while building the request"_s);
        headers.release();
        headers.reset(grown);
    }

    CURL* h = m_handle;
    // Each request starts from libcurl's defaults; the connection cache, the name lookups
    // and the TLS sessions stay.
    curl_easy_reset(h);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toEncoded();
    const QByteArray userAgent = request.userAgent.isEmpty() ? defaultUserAgent() : request.userAgent;
    const QByteArray caFile = QFile::encodeName(m_caFile);

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, maxRedirects);
    // The name lookup runs on a thread of libcurl's own, so no signals are needed (and
    // signals would disturb the program's other threads).
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(request.connectTimeoutMs, 1)));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max(request.lowSpeedBytesPerSecond, 1)));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(request.lowSpeedSeconds, 1)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(request.totalTimeoutMs, 0)));
    // A body announced longer than memory may take is refused before any of it arrives.
    if (transfer.memory)
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.memoryLimit));
    if (request.noProxy)
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    // Cookies: the handle holds only this client's jar, and only while a request that asked
    // for them runs; before and after, it is empty, so other requests neither send nor keep any.
    if (request.useCookies) {
        curl_easy_setopt(h, CURLOPT_COOKIEFILE, ""); // the cookie engine, in memory only
        for (const QByteArray& cookie : std::as_const(m_cookies))
            curl_easy_setopt(h, CURLOPT_COOKIELIST, cookie.constData());
    }

    // libcurl hands over only the body of the last answer: the bodies of followed redirects
    // are read and dropped by it.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    transfer.handle = h;
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &Transfer::onRequest);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(h);

    if (request.useCookies) {
        curl_slist* list = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
            m_cookies.clear();
            for (curl_slist* item = list; item; item = item->next)
                m_cookies.append(QByteArray(item->data));
            curl_slist_free_all(list);
        }
    }
    curl_easy_setopt(h, CURLOPT_COOKIELIST, "ALL");
    // libcurl 7.88's reset forgets the list of cookie files without freeing it: free it here.
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, nullptr);

    const char* effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    const QUrl effectiveUrl = effective ? QUrl::fromEncoded(QByteArray(effective)) : url;
    // Detach what lives on this stack frame from the reused handle.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);

    if (code != CURLE_OK) {
        if (transfer.downgraded)
            return Error::network(u"The redirect from https to the plain http address "_s +
                                  displayAddress(effectiveUrl) + u" was refused ("_s + displayAddress(url) + u")"_s);
        if (transfer.cancelled)
            return Error::cancelled(u"The transfer from "_s + displayAddress(url) + u" was cancelled after "_s +
                                    QString::number(transfer.bodyBytes) + u" bytes"_s);
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return Error::badFormat(u"The answer of "_s + displayAddress(url) + u" is longer than the "_s +
                                    QString::number(transfer.memoryLimit) + u" bytes it may have; it was not read"_s +
                                    (transfer.tooLarge ? u" further"_s : QString()));
        if (transfer.writeFailed)
            return Error::io(u"Cannot write the body of "_s + displayAddress(url) + u" to "_s +
                             (transfer.file ? transfer.file->fileName() : u"memory"_s) + u": "_s +
                             (transfer.file ? transfer.file->errorString() : QString()));
        curlerrors::Failure failure;
        failure.code = code;
        failure.address = displayAddress(url);
        failure.host = effectiveUrl.host();
        failure.port = effectiveUrl.port(effectiveUrl.scheme() == u"https"_s ? 443 : 80);
        failure.detail = QString::fromUtf8(errorBuffer).trimmed();
        curl_off_t connectTime = 0;
        curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connectTime);
        failure.connected = connectTime > 0;
        curl_off_t totalTime = 0;
        curl_easy_getinfo(h, CURLINFO_TOTAL_TIME_T, &totalTime);
        failure.bodyBytes = transfer.bodyBytes;
        failure.connectTimeoutMs = request.connectTimeoutMs;
        failure.lowSpeedSeconds = std::max(request.lowSpeedSeconds, 1);
        failure.totalTimeoutMs = request.totalTimeoutMs;
        // libcurl says only that some bound ran out. The low-speed bound cannot end a transfer
        // before its seconds have passed, and libcurl's clock for the total starts a little
        // before the one it reports, hence the margin.
        const qint64 elapsedMs = totalTime / 1000;
        failure.totalTimeUsedUp =
            request.totalTimeoutMs > 0 && (request.totalTimeoutMs < failure.lowSpeedSeconds * 1000 ||
                                           elapsedMs >= request.totalTimeoutMs - request.totalTimeoutMs / 20);
        return curlerrors::toError(failure);
    }

    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    const char* contentType = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = QByteArray(contentType);
    response.effectiveUrl = effectiveUrl.toString(QUrl::RemoveUserInfo);
    response.bodyBytes = transfer.bodyBytes;
    return response;
}

} // namespace kv::platform
