#include "counter_app/core/store/SessionStoreWorker.h"

#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "platform/ThreadPriority.h"

#include <QFileInfo>

namespace kv {

SessionStoreWorker::SessionStoreWorker(SessionFiles files, int busyTimeoutMs)
    : m_files(std::move(files))
    , m_busyTimeoutMs(busyTimeoutMs)
    , m_thread([this] { run(); }) {
}

SessionStoreWorker::~SessionStoreWorker() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SessionStoreWorker::verify() {
    {
        const std::lock_guard lock(m_mutex);
        m_verifyQueued = true;
    }
    m_wake.notify_one();
}

void SessionStoreWorker::refreshBackup(const QString& stamp) {
    {
        const std::lock_guard lock(m_mutex);
        m_backupQueued = true;
        m_stamp = stamp;
    }
    m_wake.notify_one();
}

void SessionStoreWorker::release() {
    {
        const std::lock_guard lock(m_mutex);
        m_backupQueued = false;
        m_held = false;
    }
    m_done.notify_all();
}

bool SessionStoreWorker::idle() const {
    return !m_working && !m_verifyQueued && (!m_backupQueued || m_held);
}

void SessionStoreWorker::wait() {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return idle(); });
}

SessionStoreWorker::News SessionStoreWorker::take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_news, News{});
}

void SessionStoreWorker::run() {
    // Behind the tick: the work here may always wait, the tick never.
    platform::lowerCurrentThreadPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !idle(); });
        if (m_verifyQueued) {
            m_verifyQueued = false;
            m_working = true;
            lock.unlock();
            Result<void> verdict = verifyTable();
            lock.lock();
            m_held = m_held || !verdict;
            m_news.verdict = std::move(verdict);
            m_working = false;
        } else if (m_backupQueued && !m_held) {
            // Every refresh asked for so far is served by this one copy: it reads the
            // table as it stands when it begins.
            m_backupQueued = false;
            m_working = true;
            const QString stamp = m_stamp;
            lock.unlock();
            const bool created = copyToBackup(stamp);
            lock.lock();
            m_news.backupCreated = m_news.backupCreated || created;
            m_working = false;
        } else if (m_stopping) {
            return;
        }
        m_done.notify_all();
    }
}

Result<void> SessionStoreWorker::verifyTable() const {
    SqliteDatabase db;
    if (Result<void> opened = db.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs); !opened)
        return opened;
    const Result<QStringList> problems = db.integrityProblems();
    if (!problems)
        return problems.error();
    if (!problems->isEmpty())
        return Error::badFormat(m_files.data() + QStringLiteral(": ") + problems->first());
    return {};
}

bool SessionStoreWorker::copyToBackup(const QString& stamp) const {
    const QString backup = m_files.backup();
    const bool existed = QFileInfo::exists(backup);
    SqliteDatabase source;
    if (!source.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs))
        return false;
    Result<void> copied = SessionRepair::backup(source, backup, m_busyTimeoutMs);
    if (!copied && copied.error().code == Error::Code::BadFormat && existed &&
        !SessionRepair::verifies(backup, m_busyTimeoutMs)) {
        // The copy itself is damaged: it is kept aside and a new one begins.
        if (m_files.moveAside(backup, stamp))
            copied = SessionRepair::backup(source, backup, m_busyTimeoutMs);
    }
    // Any other failure is left for the next written row to make good: the row itself is
    // stored.
    return copied && !existed;
}

} // namespace kv
