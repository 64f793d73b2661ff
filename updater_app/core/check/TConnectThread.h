#pragma once

#include "platform/HttpClient.h"
#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/config/ServiceAddresses.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/core/service/ServiceTimeouts.h"

#include <QDomDocument>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace kv::updater {

class MachineStateWriter;

// What one connection attempt ends with. The flags are those of the first page's wait.
struct ConnectOutcome {
    bool Connected = false; // the service answered
    bool Retried = false;   // the configuration was fetched again once
    bool Succeeded = false; // the proxy is bound and the service answered
    bool Failed = false;    // the attempt failed
    // The proxy that reached the service (when Succeeded).
    std::shared_ptr<Ikvupdater> service;
    // When the configuration was fetched anew: the document and the addresses it gave.
    std::optional<QDomDocument> document;
    std::optional<ServiceAddresses> addresses;
};

// Everything one attempt works with, copied for it: an attempt never reads or writes state
// that the wizard or another attempt uses.
struct ConnectJob {
    platform::HttpClientFactory* http = nullptr;
    MachineStateWriter* writer = nullptr;
    QString appDir;
    ServiceAddresses addresses;
    ServiceTimeouts timeouts;
    DocumentLimits limits;
    // Goes with the proxy: called on whichever thread calls it, while an answer arrives.
    platform::HttpProgress progress;
};

// One connection attempt of the first page, running on a worker thread from the moment it is
// made. The worker binds a proxy and asks the server's version; when that fails it fetches
// and parses the configuration once more and tries again, once. Its outcome is posted to
// this object on the main thread. An outcome that comes after requestStop or after this
// object is gone is dropped, and the worker finishes on its own: nothing waits for it, and it
// touches nothing but its own copies. The process waits for running workers before it quits.
class TConnectThread final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TConnectThread)

public:
    using Body = std::function<ConnectOutcome()>;

    // The real attempt over the network.
    static Body connectBody(ConnectJob job);

    // Starts `body` on a worker thread at once.
    explicit TConnectThread(Body body, QObject* parent = nullptr);
    ~TConnectThread() override;

    // The outcome's flags once it has arrived; all false before.
    bool Connected() const { return m_outcome.Connected; }
    bool Retried() const { return m_outcome.Retried; }
    bool Succeeded() const { return m_outcome.Succeeded; }
    bool Failed() const { return m_outcome.Failed; }
    const ConnectOutcome& outcome() const { return m_outcome; }

    // The page no longer wants the outcome: it is dropped when it comes.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }

    // The workers' threads; the process waits for them before it quits (waitForWorkers).
    static QThreadPool& workers();
    // Waits for every worker still running, at most `timeoutMs` (-1: as long as it takes).
    static bool waitForWorkers(int timeoutMs = -1);

Q_SIGNALS:
    // The outcome has arrived (never after requestStop).
    void finished();

private:
    struct Mailbox;
    void deliver(ConnectOutcome outcome);

    std::shared_ptr<Mailbox> m_mailbox;
    ConnectOutcome m_outcome;
    bool m_stopRequested = false;
};

} // namespace kv::updater
