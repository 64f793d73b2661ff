/*
 * Each of the four operations goes through invoke, which resolves the endpoint, writes the
 * envelope, POSTs it with its SOAPAction header and reads the answer into a SoapAnswer; the
 * operation then takes its text or array from that answer. The endpoint is found once and kept. It
 * is either the fixed address or the port address read from the description, and a mutex guards it
 * so that concurrent first calls resolve it one at a time. Failures carry the operation and the
 * endpoint in their message.
 */
#include "updater_app/core/service/SoapUpdaterProxy.h"

#include "platform/HttpClient.h"
#include "updater_app/core/config/BoundedXml.h"
#include "updater_app/core/service/ServiceDescription.h"
#include "updater_app/core/service/SoapAnswer.h"
#include "updater_app/core/service/SoapProtocol.h"

#include <QMutexLocker>

namespace kv::updater {

namespace {

const QString GetVersionInfoName = QStringLiteral("GetVersionInfo");
const QString GetFileNameByIDName = QStringLiteral("GetFileNameByID");
const QString GetUpdateInfoName = QStringLiteral("GetUpdateInfo");
const QString SetClientDataName = QStringLiteral("SetClientData");

// Any 2xx status counts, so 204 with an empty body is a success; 304 or 500 is not.
bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

// The answer's own words are the useful part of a failed read; the operation says which call.
Error unreadable(const QString& operation, const QString& endpoint, const QString& why) {
    return Error::badFormat(QStringLiteral("The answer of the update service at %1 to %2 cannot be read: %3.")
                                .arg(endpoint, operation, why));
}

// A success passes through unchanged; a failure keeps only its message and becomes a badFormat
// error that names the call and the endpoint.
template <typename T> Result<T> withContext(Result<T> result, const QString& operation, const QString& endpoint) {
    if (result)
        return result;
    return unreadable(operation, endpoint, result.error().message);
}

} // namespace

SoapUpdaterProxy::SoapUpdaterProxy(platform::HttpClientFactory& http, Binding binding, QString address,
                                   ServiceTimeouts timeouts, DocumentLimits limits, platform::HttpProgress progress)
    : m_http(http)
    , m_binding(binding)
    , m_address(std::move(address))
    , m_timeouts(timeouts)
    , m_limits(limits)
    , m_progress(std::move(progress)) {
}

SoapUpdaterProxy::~SoapUpdaterProxy() = default;

Result<QString> SoapUpdaterProxy::endpoint() {
    const QMutexLocker lock(&m_endpointMutex);
    // A failed read of the description stores nothing, so the next call tries again; once an
    // endpoint is found, it is never read again.
    if (!m_endpoint.isEmpty())
        return m_endpoint;
    if (m_binding == Binding::ToEndpoint) {
        if (m_address.trimmed().isEmpty())
            return Error::notFound(QStringLiteral("No address of the update service is configured."));
        // The address is kept as given; only the emptiness check trims it.
        m_endpoint = m_address;
        return m_endpoint;
    }
    auto found = readDescription();
    if (found)
        m_endpoint = *found;
    return found;
}

Result<platform::HttpResponse> SoapUpdaterProxy::fetch(platform::HttpRequest request, int totalTimeoutMs) const {
    request.connectTimeoutMs = m_timeouts.connectMs;
    request.totalTimeoutMs = totalTimeoutMs;
    request.maxFetchBytes = m_limits.maxBytes;
    // A fresh client for every request, so no client state is shared between calls or threads.
    const auto client = m_http.create();
    return client->fetch(request, m_progress);
}

Result<QString> SoapUpdaterProxy::readDescription() const {
    if (m_address.trimmed().isEmpty())
        return Error::notFound(QStringLiteral("No address of the update service's description is configured."));
    platform::HttpRequest request;
    request.url = m_address;
    auto response = fetch(std::move(request), m_timeouts.descriptionMs);
    // The fetch's error code is kept, so a read cancelled by the progress function still reports
    // Cancelled.
    if (!response)
        return Error{response.error().code, QStringLiteral("The description of the update service at %1 could not be "
                                                           "fetched: %2")
                                                .arg(m_address, response.error().message)};
    if (!isSuccess(response->status))
        return Error::network(QStringLiteral("The description of the update service at %1 could not be fetched: the "
                                             "server answered with HTTP status %2.")
                                  .arg(m_address, QString::number(response->status)));
    // The description's own address is passed along with the service and port names the endpoint
    // is looked up by.
    return ServiceDescription::endpoint(response->body, m_address, soap::serviceName, soap::portName, m_limits);
}

Result<SoapAnswer> SoapUpdaterProxy::invoke(const QString& operation, const std::vector<SoapArgument>& arguments,
                                            bool resultExpected, QString& endpointUsed) {
    auto url = endpoint();
    if (!url)
        return url.error();
    // Set as soon as the endpoint is known, before anything else can fail.
    endpointUsed = *url;
    auto envelope = SoapEnvelope::request(operation, arguments);
    if (!envelope)
        return envelope.error();

    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = *url;
    // The header value is the action in double quotes, e.g.
    // "urn:kvupdaterIntf-Ikvupdater#GetFileNameByID" with its quotes.
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", QByteArray('"' + soap::soapAction(operation).toUtf8() + '"')}};
    request.body = std::move(*envelope);
    // A redirected POST would arrive as a GET without its envelope: a redirect is an answer.
    request.followRedirects = false;
    auto response = fetch(std::move(request), m_timeouts.callMs);
    if (!response)
        return Error{
            response.error().code,
            QStringLiteral("%1 to the update service at %2 failed: %3").arg(operation, *url, response.error().message)};

    // A call without a result may be acknowledged with an empty body; there is nothing to read.
    if (!resultExpected && isSuccess(response->status) && response->body.trimmed().isEmpty())
        return SoapAnswer();
    auto answer = SoapAnswer::parse(response->body, m_limits);
    // A fault is looked for before the status, because a SOAP 1.1 fault comes with HTTP status 500
    // and its own words say more than the status. For example, string "No such id" and code
    // "Server" give "...with a fault: No such id (Server)".
    if (answer && answer->isFault()) {
        const auto& fault = answer->fault();
        return Error::failed(QStringLiteral("The update service at %1 answered %2 with a fault: %3%4")
                                 .arg(*url, operation,
                                      fault.string.isEmpty() ? QStringLiteral("(no reason given)") : fault.string,
                                      fault.code.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fault.code)));
    }
    // A non-2xx answer that is no readable fault is reported by its status, even when its body
    // also failed to parse.
    if (!isSuccess(response->status))
        return Error::network(QStringLiteral("The update service at %1 answered %2 with HTTP status %3.")
                                  .arg(*url, operation, QString::number(response->status)));
    // Reached only with a 2xx status, so this failure is about the content of the answer itself.
    if (!answer)
        return unreadable(operation, *url, answer.error().message);
    return answer;
}

Result<QString> SoapUpdaterProxy::GetVersionInfo() {
    QString used;
    auto answer = invoke(GetVersionInfoName, {}, true, used);
    if (!answer)
        return answer.error();
    return withContext(answer->stringResult(), GetVersionInfoName, used);
}

Result<QString> SoapUpdaterProxy::GetFileNameByID(qint32 aID) {
    QString used;
    auto answer = invoke(GetFileNameByIDName, {{QStringLiteral("aID"), aID}}, true, used);
    if (!answer)
        return answer.error();
    return withContext(answer->stringResult(), GetFileNameByIDName, used);
}

Result<QStringList> SoapUpdaterProxy::GetUpdateInfo(const QStringList& aAppInfo, bool aAll) {
    QString used;
    auto answer =
        invoke(GetUpdateInfoName, {{QStringLiteral("aAppInfo"), aAppInfo}, {QStringLiteral("aAll"), aAll}}, true, used);
    if (!answer)
        return answer.error();
    auto lines = withContext(answer->stringArrayResult(), GetUpdateInfoName, used);
    // The lines are a document of their own, which the pages parse again and again.
    if (lines) {
        // The lines are joined with line feeds, and that whole text must keep within the limits
        // even though the answer already did; a failed check refuses all the lines.
        if (const Result<void> bounded = BoundedXml::check(lines->join(u'\n'), m_limits); !bounded)
            return unreadable(
                GetUpdateInfoName, used,
                QStringLiteral("the update information it holds is refused: %1").arg(bounded.error().message));
    }
    return lines;
}

Result<void> SoapUpdaterProxy::SetClientData(const QStringList& aClientInfo) {
    QString used;
    // resultExpected is false, so an empty 2xx body is accepted, and whatever answer does come
    // back is not looked into.
    auto answer = invoke(SetClientDataName, {{QStringLiteral("aClientInfo"), aClientInfo}}, false, used);
    if (!answer)
        return answer.error();
    return {};
}

} // namespace kv::updater
