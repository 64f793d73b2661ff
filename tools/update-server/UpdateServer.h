#pragma once

#include "FailureRules.h"
#include "HttpReply.h"
#include "HttpRequestData.h"
#include "Repository.h"
#include "ServerOptions.h"
#include "platform/Result.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

namespace kv::updateserver {

struct SoapCall;

// A small update server for tests and demos, on the loopback interface only. It serves the
// configuration document, the service description, the SOAP endpoint of the update service
// and the repository's files (see ServiceDocuments for the paths). It reads SOAP calls
// strictly and answers anything it does not expect with a SOAP fault, and it fails on
// purpose where its failure rules say so.
class UpdateServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateServer)

public:
    UpdateServer(Repository repository, ServerOptions options, QObject* parent = nullptr);
    ~UpdateServer() override;

    // Listens on 127.0.0.1 at the port of the options (0: any free one); gives the port.
    Result<quint16> listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Safe to use from any thread.
    FailureRules& failures() { return m_failures; }
    QList<QStringList> clientData() const;

    // Decides the answer to one request; the connection carries it out.
    HttpReply handle(const HttpRequestData& request);

Q_SIGNALS:
    // One line per request, for the server's log.
    void requestLogged(const QString& line);

private:
    HttpReply soap(const HttpRequestData& request);
    HttpReply call(const SoapCall& call);
    void recordClientData(const QStringList& info);

    Repository m_repository;
    ServerOptions m_options;
    QTcpServer m_server;
    FailureRules m_failures;
    mutable QMutex m_clientDataMutex;
    QList<QStringList> m_clientData;
};

} // namespace kv::updateserver
