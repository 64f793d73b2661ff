#pragma once

#include "platform/HttpClient.h"
#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/core/service/ServiceTimeouts.h"
#include "updater_app/core/service/SoapEnvelope.h"

#include <QMutex>

#include <vector>

namespace kv::updater {

class SoapAnswer;

// Ikvupdater over SOAP 1.1 rpc/encoded and HTTP. Bound either through a service
// description, which it reads at the first call (and again at the next call while reading
// it fails), or directly to an endpoint. Each call takes its own HTTP client, so the proxy
// works from whichever thread calls it. Every document it reads (the description, each answer
// and the update information in it) is refused unread when it does not keep within the limits.
// The progress function, when given, is called on the calling thread while an answer arrives:
// as its bytes come and about once a second while the line is quiet. A window that calls the
// service keeps itself alive there, and its false cancels the call (the result is then an error
// of code Cancelled).
class SoapUpdaterProxy final : public Ikvupdater {
    Q_DISABLE_COPY_MOVE(SoapUpdaterProxy)

public:
    enum class Binding { ThroughDescription, ToEndpoint };

    // The factory must outlive the proxy.
    SoapUpdaterProxy(platform::HttpClientFactory& http, Binding binding, QString address, ServiceTimeouts timeouts,
                     DocumentLimits limits = {}, platform::HttpProgress progress = {});
    ~SoapUpdaterProxy() override;

    Result<QString> GetVersionInfo() override;
    Result<QString> GetFileNameByID(qint32 aID) override;
    Result<QStringList> GetUpdateInfo(const QStringList& aAppInfo, bool aAll) override;
    Result<void> SetClientData(const QStringList& aClientInfo) override;

    // Where the calls go: the port's address from the description, or the endpoint given.
    Result<QString> endpoint();

private:
    // One request to the service, on a client of its own, within the connect timeout, the
    // given total time and the document limits, reporting progress.
    Result<platform::HttpResponse> fetch(platform::HttpRequest request, int totalTimeoutMs) const;
    Result<QString> readDescription() const;
    // The answer to one call; `endpointUsed` names the address for messages about it.
    Result<SoapAnswer> invoke(const QString& operation, const std::vector<SoapArgument>& arguments, bool resultExpected,
                              QString& endpointUsed);

    platform::HttpClientFactory& m_http;
    const Binding m_binding;
    const QString m_address;
    const ServiceTimeouts m_timeouts;
    const DocumentLimits m_limits;
    const platform::HttpProgress m_progress;
    QMutex m_endpointMutex;
    QString m_endpoint; // empty until known
};

} // namespace kv::updater
