#include "updater_app/core/check/TConnectThread.h"

#include "updater_app/core/base/MachineStateWriter.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/ConfigDocument.h"
#include "updater_app/core/config/LocalConfigCopy.h"
#include "updater_app/core/service/UpdaterService.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>

#include <mutex>

namespace kv::updater {

// The link between a worker and its TConnectThread. The worker posts under the lock only
// while a receiver is set; the receiver clears it under the same lock before it goes, so a
// post either happens before the object is destroyed (and Qt discards the posted call with
// it) or not at all.
struct TConnectThread::Mailbox {
    QMutex mutex;
    TConnectThread* receiver = nullptr;
};

TConnectThread::Body TConnectThread::connectBody(ConnectJob job) {
    return [job = std::move(job)]() {
        ConnectOutcome outcome;
        ServiceAddresses addresses = job.addresses;
        for (;;) {
            std::shared_ptr<Ikvupdater> service =
                GetUpdaterService(*job.http, addresses, true, QString(), job.timeouts, job.limits, job.progress);
            const Result<QString> version = service->GetVersionInfo();
            if (version) {
                outcome.Connected = true;
                outcome.Succeeded = true;
                outcome.service = std::move(service);
                return outcome;
            }
            qCInfo(lcUpdater) << "no connection to the update service:" << version.error().message;
            if (outcome.Retried) {
                outcome.Failed = true;
                return outcome;
            }
            // One more try, with the configuration as the server gives it now.
            if (const Result<void> refreshed =
                    job.writer->refreshConfigCopy(MachineStateWriter::ConfigAddress::Configured);
                !refreshed) {
                qCInfo(lcUpdater) << "configuration not fetched:" << refreshed.error().message;
                outcome.Failed = true;
                return outcome;
            }
            Result<QDomDocument> document = LocalConfigCopy(job.appDir, job.limits).load();
            if (!document) {
                outcome.Failed = true;
                return outcome;
            }
            outcome.document = *document;
            const Result<ServiceAddresses> parsed = ConfigDocument::parse(*document);
            if (!parsed) {
                qCWarning(lcUpdater) << "configuration refused:" << parsed.error().message;
                outcome.Failed = true;
                return outcome;
            }
            addresses = *parsed;
            outcome.addresses = addresses;
            outcome.Retried = true;
        }
    };
}

QThreadPool& TConnectThread::workers() {
    static QThreadPool pool;
    return pool;
}

bool TConnectThread::waitForWorkers(int timeoutMs) {
    return workers().waitForDone(timeoutMs);
}

TConnectThread::TConnectThread(Body body, QObject* parent)
    : QObject(parent)
    , m_mailbox(std::make_shared<Mailbox>()) {
    static std::once_flag quitHook;
    std::call_once(quitHook, [] {
        // A worker may still be in a call when the program ends; it uses the platform's
        // services, which end with the program, so the program waits for it to finish.
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                             [] { TConnectThread::waitForWorkers(); });
    });
    m_mailbox->receiver = this;
    workers().start([mailbox = m_mailbox, body = std::move(body)]() {
        ConnectOutcome outcome = body();
        const QMutexLocker lock(&mailbox->mutex);
        if (TConnectThread* receiver = mailbox->receiver)
            QMetaObject::invokeMethod(
                receiver, [receiver, outcome = std::move(outcome)]() mutable { receiver->deliver(std::move(outcome)); },
                Qt::QueuedConnection);
    });
}

TConnectThread::~TConnectThread() {
    const QMutexLocker lock(&m_mailbox->mutex);
    m_mailbox->receiver = nullptr;
}

void TConnectThread::requestStop() {
    m_stopRequested = true;
    const QMutexLocker lock(&m_mailbox->mutex);
    m_mailbox->receiver = nullptr;
}

void TConnectThread::deliver(ConnectOutcome outcome) {
    if (m_stopRequested)
        return;
    m_outcome = std::move(outcome);
    Q_EMIT finished();
}

} // namespace kv::updater
