#include "counter_app/core/store/SessionStoreWorker.h"

#include "counter_app/core/store/CarriedRows.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "platform/FolderEntry.h"
#include "platform/SharedAccess.h"
#include "platform/ThreadPriority.h"

namespace kv {

SessionStoreWorker::SessionStoreWorker(SessionFiles files, int busyTimeoutMs, platform::SharedAccess* share)
    : m_files(std::move(files))
    , m_busyTimeoutMs(busyTimeoutMs)
    , m_share(share)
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

void SessionStoreWorker::refreshBackup(Lacking lacking) {
    {
        const std::lock_guard lock(m_mutex);
        m_backupQueued = true;
        m_dropLacking = m_dropLacking || lacking == Lacking::Dropped;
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
            const Lacking lacking = std::exchange(m_dropLacking, false) ? Lacking::Dropped : Lacking::CarriedBack;
            m_working = true;
            lock.unlock();
            // Taken before the opening: a table replaced in between is read again next time.
            const platform::FolderEntry table = platform::FolderEntry::at(m_files.data());
            Result<void> copied = copyToBackup(lacking, table);
            if (copied) {
                m_copiedTable = table;
                m_placedCopy = platform::FolderEntry::at(m_files.backup());
            }
            lock.lock();
            if (copied)
                m_news.backupFailure.reset();
            else
                m_news.backupFailure = copied.error();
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
    db.keepLogFiles();
    const Result<QStringList> problems = db.integrityProblems();
    if (!problems)
        return problems.error();
    if (!problems->isEmpty())
        return Error::badFormat(m_files.data() + QStringLiteral(": ") + problems->first());
    return {};
}

Result<void> SessionStoreWorker::keepLackingRows(SqliteDatabase& table, Lacking lacking,
                                                 const platform::FolderEntry& tableFile) const {
    const QString backup = m_files.backup();
    const platform::FolderEntry copyFile = platform::FolderEntry::at(backup);
    if (lacking == Lacking::Dropped || !copyFile.isFile())
        return {};
    if (tableFile.sameFileAs(m_copiedTable) && copyFile.sameFileAs(m_placedCopy))
        return {};
    // A damaged copy holds nothing that can still be read for sure: it gives way as before.
    const auto unlessDamaged = [](const Error& error) -> Result<void> {
        if (error.code == Error::Code::BadFormat)
            return {};
        return error;
    };
    SqliteDatabase copy;
    if (Result<void> opened = copy.open(backup, SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs); !opened)
        return unlessDamaged(opened.error());
    const Result<bool> rows = SessionTable(copy).exists();
    if (!rows)
        return unlessDamaged(rows.error());
    if (!*rows)
        return {};
    if (const Result<qint64> carried = CarriedRows::carry(copy, table); !carried)
        return unlessDamaged(carried.error());
    return {};
}

Result<void> SessionStoreWorker::copyToBackup(Lacking lacking, const platform::FolderEntry& table) const {
    SqliteDatabase source;
    if (Result<void> opened = source.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_busyTimeoutMs);
        !opened)
        return opened;
    source.keepLogFiles();
    if (Result<void> kept = keepLackingRows(source, lacking, table); !kept)
        return kept;
    const QString backup = m_files.backup();
    if (!platform::mayReplace(backup)) {
        // Another user's copy in a folder that lets only its owner replace it: written in
        // place, as far as its access list lets this user, its journal's name kept taken.
        return SessionRepair::backup(source, backup, m_busyTimeoutMs, SessionRepair::Journal::Kept);
    }
    const Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("backup"));
    if (!scratch)
        return scratch.error();
    if (Result<void> copied = SessionRepair::backup(source, (*scratch)->path(), m_busyTimeoutMs); !copied)
        return copied;
    // Shared before it takes the place of the old copy, so no user ever meets it unshared.
    if (m_share)
        (void)m_share->grantUsersChangeAccess((*scratch)->path());
    if (Result<void> placed = platform::renameOver((*scratch)->path(), backup); !placed)
        return placed;
    (*scratch)->placed();
    // Its journal's name held, as the start holds it (SessionStore::holdJournalNames).
    // Shared as well: a refresh by another user writes the copy in place through it.
    const QString journal = backup + QStringLiteral("-journal");
    if (!platform::FolderEntry::at(journal).exists() && platform::createNewFile(journal) && m_share)
        (void)m_share->grantUsersChangeAccess(journal);
    return {};
}

} // namespace kv
