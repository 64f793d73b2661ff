#include "UpdateServer.h"

#include "ServerConnection.h"
#include "ServiceDocuments.h"
#include "SoapCall.h"
#include "UpdateInfoBuilder.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace kv::updateserver {

UpdateServer::UpdateServer(Repository repository, ServerOptions options, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_options(std::move(options)) {
    for (const FailureRule& rule : m_options.failures)
        m_failures.add(rule);
    m_failures.setControlFile(m_options.controlFile);
    // Drains every pending socket on each signal, since one newConnection signal can stand for
    // several connections. Each ServerConnection is given this server.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            new ServerConnection(socket, this);
    });
}

UpdateServer::~UpdateServer() = default;

Result<quint16> UpdateServer::listen() {
    // Binds to the loopback address only. With port 0 in the options, the system picks a free
    // port, which is why the bound port is returned.
    if (!m_server.listen(QHostAddress::LocalHost, m_options.port))
        return Error::network(
            QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(m_options.port).arg(m_server.errorString()));
    return m_server.serverPort();
}

quint16 UpdateServer::port() const {
    return m_server.serverPort();
}

QString UpdateServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QList<QStringList> UpdateServer::clientData() const {
    const QMutexLocker lock(&m_clientDataMutex);
    return m_clientData;
}

HttpReply UpdateServer::handle(const HttpRequestData& request) {
    // The operation is taken from SOAPAction alone, before any parsing, so a failure rule can
    // target one operation even when the body would be refused.
    const QString operation =
        request.path == ServiceDocuments::soapPath ? SoapCall::requestedOperation(request) : QString();
    // Consulted for every request before normal routing; when it yields a failure, none of the
    // routes below runs.
    const FailureRules::Verdict verdict = m_failures.take(request.path, operation);
    for (const QString& problem : verdict.controlFileProblems)
        Q_EMIT requestLogged(QStringLiteral("control file: ") + problem);

    HttpReply reply;
    if (verdict.failure) {
        const FailureRule& rule = *verdict.failure;
        switch (rule.action) {
        case FailureRule::Action::Status:
            reply = HttpReply::text(rule.status, QStringLiteral("failure injected for %1").arg(request.path));
            break;
        case FailureRule::Action::Fault:
            reply = HttpReply::xml(500, SoapReply::fault(QStringLiteral("SOAP-ENV:Server"), rule.faultText));
            break;
        case FailureRule::Action::Drop:
            reply.drop = true;
            break;
        case FailureRule::Action::Delay:
            break;
        }
    } else if (request.path == ServiceDocuments::soapPath) {
        // The SOAP path is checked before the method, so a GET on it is answered with a
        // SOAP-ENV:Client fault from SoapCall::read rather than 405.
        reply = soap(request);
    } else if (request.method != "GET") {
        reply = HttpReply::text(405, QStringLiteral("%1 is fetched with GET").arg(request.path));
    } else if (request.path == ServiceDocuments::configPath) {
        reply = HttpReply::xml(200, ServiceDocuments::configuration(baseUrl()));
    } else if (request.path == ServiceDocuments::wsdlPath) {
        reply = HttpReply::xml(200, ServiceDocuments::description(baseUrl(), m_options.portName));
    } else if (request.path.startsWith(ServiceDocuments::filesPath) &&
               !m_repository.filePath(request.path.mid(ServiceDocuments::filesPath.size())).isEmpty()) {
        // Reached only when the repository maps the rest of the path after filesPath to a file;
        // unknown names fall through to 404.
        reply.contentType = "application/octet-stream";
        reply.filePath = m_repository.filePath(request.path.mid(ServiceDocuments::filesPath.size()));
    } else {
        reply = HttpReply::text(404, QStringLiteral("%1 is not here").arg(request.path));
    }
    // The verdict's delay applies to whichever reply was chosen, whether injected or not.
    reply.delayMs = verdict.delayMs;
    Q_EMIT requestLogged(QStringLiteral("%1 %2%3 -> %4%5")
                             .arg(QString::fromLatin1(request.method), request.path,
                                  operation.isEmpty() ? QString() : QLatin1Char(' ') + operation,
                                  reply.drop ? QStringLiteral("dropped") : QString::number(reply.status),
                                  reply.delayMs > 0 ? QStringLiteral(" after %1 ms").arg(reply.delayMs) : QString()));
    return reply;
}

HttpReply UpdateServer::soap(const HttpRequestData& request) {
    auto parsed = SoapCall::read(request);
    // A refused call becomes a client fault with HTTP 500, carrying the reader's message as the
    // faultstring.
    if (!parsed)
        return HttpReply::xml(500, SoapReply::fault(QStringLiteral("SOAP-ENV:Client"), parsed.error().message));
    return call(*parsed);
}

HttpReply UpdateServer::call(const SoapCall& call) {
    if (call.operation == QLatin1String("GetVersionInfo"))
        return HttpReply::xml(200, SoapReply::string(call.operation, m_repository.versionText()));
    if (call.operation == QLatin1String("GetFileNameByID")) {
        const QString name = m_repository.fileName(call.aID);
        if (name.isEmpty())
            return HttpReply::xml(500,
                                  SoapReply::fault(QStringLiteral("SOAP-ENV:Client"),
                                                   QStringLiteral("There is no file with the id %1").arg(call.aID)));
        return HttpReply::xml(200, SoapReply::string(call.operation, name));
    }
    if (call.operation == QLatin1String("GetUpdateInfo")) {
        // No application asked about has no update; an application asked about badly is a fault.
        if (!call.aAppInfo.isEmpty() && (call.aAppInfo.size() < 2 || !call.aAppInfo.first().contains(QLatin1Char('@'))))
            return HttpReply::xml(500, SoapReply::fault(QStringLiteral("SOAP-ENV:Client"),
                                                        QStringLiteral("aAppInfo must hold \"{application}@clientid\", "
                                                                       "the installed version and the module groups")));
        // An empty aAppInfo reaches this lookup with an empty clsid. An unknown application, like
        // an up-to-date client, gets an empty array with status 200.
        const Application* app = m_repository.application(UpdateInfoBuilder::applicationOf(call.aAppInfo));
        const QStringList lines = app ? UpdateInfoBuilder::build(*app, call.aAppInfo, call.aAll) : QStringList();
        // The array is written inline or as a multi-reference, according to the options.
        return HttpReply::xml(200, SoapReply::stringArray(call.operation, lines, m_options.arrayStyle));
    }
    // SetClientData, the only operation left that SoapCall lets through: recorded as it
    // came, so a test sees exactly what its client sent.
    recordClientData(call.aClientInfo);
    return HttpReply::xml(200, SoapReply::empty(call.operation));
}

void UpdateServer::recordClientData(const QStringList& info) {
    {
        const QMutexLocker lock(&m_clientDataMutex);
        // The lock is released before the file is written, so a slow log does not hold up
        // clientData.
        m_clientData << info;
    }
    if (m_options.clientLogPath.isEmpty())
        return;
    QFile log(m_options.clientLogPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QJsonDocument(QJsonArray::fromStringList(info)).toJson(QJsonDocument::Compact) + '\n');
    else
        Q_EMIT requestLogged(QStringLiteral("cannot append to %1: %2").arg(m_options.clientLogPath, log.errorString()));
}

} // namespace kv::updateserver
