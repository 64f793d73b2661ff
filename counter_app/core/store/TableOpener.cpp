#include "counter_app/core/store/TableOpener.h"

#include "counter_app/core/store/BackupKeeper.h"
#include "counter_app/core/store/KeptRows.h"
#include "counter_app/core/store/ScratchFile.h"
#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionStoreWorker.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/StoreLog.h"
#include "platform/Clock.h"
#include "platform/FileLock.h"
#include "platform/FolderEntry.h"
#include "platform/Platform.h"

#include <memory>

namespace kv {

namespace {
using platform::FolderEntry;

// Instances that start together take turns: one of them restoring or creating the table
// while the other moves the same file aside would lose rows. The lock of an instance that
// died is free at once; one that is alive but slow (repairing a large table) is waited for
// up to the start's bound.
platform::FileLock takeTurn(const SessionFiles& files, const SessionStoreOptions& options, ErrorLog& log) {
    Result<platform::FileLock> turn =
        platform::FileLock::lock(files.lock(), options.busyTimeoutMs * options.startAttempts);
    if (!turn) {
        log.LogError(StoreLog::openingPrefix + turn.error().message +
                     QStringLiteral(": the start goes on without its turn"));
        return {};
    }
    files.removeStaleScratch();
    return std::move(*turn);
}
} // namespace

TableOpener::TableOpener(const SessionFiles& files, platform::Platform& platform, bool shareWithAllUsers,
                         SessionStoreOptions options, StoreLog& log, BackupKeeper& backup, SessionStoreWorker& worker)
    : m_files(files)
    , m_platform(platform)
    , m_shareWithAllUsers(shareWithAllUsers)
    , m_options(options)
    , m_log(log)
    , m_backup(backup)
    , m_worker(worker)
    , m_folderEntries(files, platform.clock(), platform.sharedAccess(), log)
    , m_placement(files, platform.clock(), options.busyTimeoutMs) {
}

void TableOpener::open() {
    m_db.close();
    m_damageAlerted = false;
    m_restoreTried = false;
    m_verificationPending = false;
    const bool firstStart = !FolderEntry::at(m_files.folder()).exists();
    if (firstStart) {
        if (Result<void> made = platform::makeFolderWithParents(m_files.folder(), m_shareWithAllUsers); !made)
            m_log.LogError(StoreLog::openingPrefix + made.error().message);
    }
    // Before the turn: the lock's own name may be taken too.
    m_folderEntries.clearForeignEntries();
    openUnderTurn(firstStart);
}

void TableOpener::openUnderTurn(bool firstStart) {
    const platform::FileLock turn = takeTurn(m_files, m_options, m_log);
    m_backup.settle();
    if (firstStart && !FolderEntry::at(m_files.data()).exists())
        createTable(); // nothing to restore or verify
    else
        openExisting(Check::AfterStart);
    // The full check of a large table takes seconds: the program goes on meanwhile, and
    // every backup copy asked for from here on waits for the verdict.
    if (m_verificationPending)
        m_worker.verify();
    m_folderEntries.holdJournalNames();
    if (m_shareWithAllUsers)
        m_folderEntries.grantAccess();
}

void TableOpener::openExisting(Check check) {
    for (int attempt = 1;; ++attempt) {
        const Result<void> opened = examineAndRepair(check);
        if (opened) {
            if (m_db.isOpen()) {
                configure();
                // Tables of earlier versions get the sums' indexes once; without them the
                // sums still come out right, only slower.
                (void)SessionTable(m_db).addSumIndexes();
            }
            return;
        }
        if (opened.error().code == Error::Code::BadFormat) {
            m_log.LogError(StoreLog::openingPrefix + opened.error().message);
            Q_EMIT unusable(false);
            createTable();
            return;
        }
        if (opened.error().code != Error::Code::Busy) {
            // Not damage: a file this user may not open, a folder in its place, a read-only
            // or full disk. The history is whole and stays where it is; a new table here would
            // hide it from every user. The program runs without a table, and its blocks wait
            // in their journals until a start that can store them.
            m_log.LogError(StoreLog::openingPrefix + opened.error().message);
            Q_EMIT unusable(true);
            m_db.close();
            return;
        }
        if (attempt >= m_options.startAttempts) {
            // Another instance still holds the database. It is not damaged for that: the
            // table is used unverified, and every write waits for its turn.
            m_log.LogError(StoreLog::openingPrefix + opened.error().message);
            if (!m_db.isOpen())
                (void)openMain();
            return;
        }
    }
}

Result<void> TableOpener::examineAndRepair(Check check) {
    Result<Health> health = examine(check);
    if (!health)
        return health.error();
    if (*health == Health::Missing) {
        if (!m_restoreTried) {
            m_restoreTried = true;
            restoreFromBackup();
            health = examine(check);
            if (!health)
                return health.error();
        }
        if (*health == Health::Missing) {
            createTable();
            return {};
        }
    }
    if (*health == Health::Sound)
        return {};
    return repair();
}

Result<TableOpener::Health> TableOpener::examine(Check check) {
    const auto damagedOr = [](const Error& error) -> Result<Health> {
        if (error.code == Error::Code::BadFormat)
            return Health::Damaged;
        return error;
    };
    if (!FolderEntry::at(m_files.data()).exists()) {
        m_db.close();
        return Health::Missing;
    }
    if (!m_db.isOpen()) {
        if (Result<void> opened =
                m_db.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs);
            !opened)
            return damagedOr(opened.error());
    }
    const Result<bool> table = SessionTable(m_db).exists();
    if (!table)
        return damagedOr(table.error());
    if (!*table)
        return Health::Missing;
    // The header and the schema have been read; every page is the worker's to check.
    m_verificationPending = check == Check::AfterStart;
    if (m_verificationPending)
        return Health::Sound;
    const Result<QStringList> problems = m_db.integrityProblems();
    if (!problems)
        return damagedOr(problems.error());
    return problems->isEmpty() ? Health::Sound : Health::Damaged;
}

Result<void> TableOpener::repair() {
    if (!m_damageAlerted) {
        m_damageAlerted = true;
        Q_EMIT damaged();
    }
    if (!m_restoreTried) {
        m_restoreTried = true;
        restoreFromBackup();
    }
    Result<Health> health = examine();
    if (!health)
        return health.error();
    if (*health == Health::Sound)
        return {};
    if (*health == Health::Damaged) {
        // The repair that keeps the file counts once the file verifies after it.
        const Result<void> reindexed = SessionRepair::reindex(m_db);
        if (!reindexed && reindexed.error().code == Error::Code::Busy)
            return reindexed;
        if (reindexed) {
            health = examine();
            if (!health)
                return health.error();
            if (*health == Health::Sound)
                return {};
        }
        const Result<bool> rebuilt = rebuild();
        if (!rebuilt)
            return rebuilt.error();
        if (*rebuilt)
            return {};
    }
    Q_EMIT notRepaired();
    createTable();
    return {};
}

Result<bool> TableOpener::rebuild() {
    {
        const Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("rebuild"));
        if (!scratch)
            return scratch.error();
        {
            SqliteDatabase fresh;
            if (Result<void> created = m_placement.openNewTable(fresh, (*scratch)->path()); !created)
                return created.error();
            const Result<SessionRepair::Salvage> salvage = SessionRepair::copyReadableRows(m_db, fresh);
            const Result<QStringList> problems = fresh.integrityProblems();
            // Nothing read at all, where something was damaged, is no repair.
            const bool repaired =
                salvage && (salvage->rows > 0 || salvage->damagedRanges == 0) && problems && problems->isEmpty();
            if (!repaired) {
                if (!salvage && salvage.error().code == Error::Code::Busy)
                    return salvage.error();
                return false;
            }
        }
        m_db.close();
        if (Result<void> placed = m_placement.putInPlace(**scratch); !placed)
            return placed.error();
    }
    // The scratch file's lock has gone with it: a connection opened while it was held would
    // lose its own locks when it went.
    if (!openMain())
        return Error::io(m_files.data() + QStringLiteral(": cannot be opened after the repair"));
    return true;
}

bool TableOpener::restoreFromBackup() {
    const std::unique_ptr<ScratchFile> restored = m_backup.restoredCopy(m_db, m_givingWay);
    if (!restored)
        return false;
    m_db.close();
    if (m_givingWay)
        m_givingWay->close();
    return m_placement.putInPlace(*restored).ok();
}

void TableOpener::createTable() {
    m_worker.wait();
    m_db.close();
    for (const QString& path : {m_files.data(), m_files.backup()}) {
        if (Result<void> room = m_placement.makeRoom(path); !room) {
            m_log.LogError(StoreLog::openingPrefix + room.error().message);
            return;
        }
    }
    // Another user's table stands where it was, its content kept: an empty one is written into it.
    if (FolderEntry::at(m_files.data()).isFile()) {
        if (Result<void> emptied = m_placement.emptyTableInPlace(); !emptied) {
            m_log.LogError(StoreLog::openingPrefix + emptied.error().message);
            return;
        }
    }
    if (Result<void> opened = m_db.open(m_files.data(), SqliteDatabase::OpenMode::Create, m_options.busyTimeoutMs);
        !opened) {
        m_log.LogError(StoreLog::openingPrefix + opened.error().message);
        return;
    }
    configure();
    if (Result<void> created = SessionTable(m_db).create(); !created) {
        m_log.LogError(StoreLog::openingPrefix + created.error().message);
        return;
    }
    // A table deleted while the program ran, before it had a backup copy: its rows, which
    // the connection still reads, go into the new one.
    if (m_givingWay && m_givingWay->isOpen()) {
        (void)SessionRepair::copyReadableRows(*m_givingWay, m_db);
        m_givingWay->close();
    }
}

bool TableOpener::openMain() {
    if (m_db.isOpen())
        return true;
    if (!m_db.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs))
        return false;
    configure();
    return true;
}

bool TableOpener::tableAtPath() {
    if (m_db.isOpen() && !m_db.stillAtPath())
        reopenReplacedTable();
    return openMain();
}

void TableOpener::reopenReplacedTable() {
    m_log.logOnce(StoreLog::writingPrefix, m_files.data() + QStringLiteral("#replaced"),
                  m_files.data() + QStringLiteral(": deleted or replaced while the program ran; opened again"));
    m_worker.wait();
    SqliteDatabase gone;
    m_db.handOver(gone);
    // A file deleted while open still reads through the connection: kept open for the
    // backup's restoration to take over the rows the copy lacks. A file in its place is
    // opened once the old connection has gone, since both would share the name of the
    // log's index. Closing leaves the log files as they are (keepLogFiles).
    // Its log files, where the file that took its place left them, hold its last
    // transactions: they would be read into that file. SQLite neither folds nor removes the
    // log of a file that has moved; it is kept aside with them.
    if (gone.logFilesStillAtPath())
        m_files.keepOrphanedCompanions(m_files.data(), SessionFiles::stampOf(m_platform.clock().now()));
    KeptRows kept(gone, m_files, m_options.busyTimeoutMs);
    if (!kept.taken())
        m_log.LogError(StoreLog::writingPrefix + kept.taken().error().message);
    if (FolderEntry::at(m_files.data()).exists())
        gone.close();
    m_givingWay = &gone;
    m_damageAlerted = false;
    m_restoreTried = false;
    openUnderTurn(false);
    m_givingWay = nullptr;
    gone.close();
    // A sound older copy in its place lacks the rows written since that copy was taken.
    if (m_db.isOpen()) {
        if (const Result<qint64> carried = kept.carryInto(m_db); !carried)
            m_log.LogError(StoreLog::writingPrefix + carried.error().message);
    }
}

void TableOpener::configure() {
    // The write-ahead log lets a reader (the sums, the backup copy, another instance's
    // verification at its start) go on while a block is written, and a writer commit
    // while another instance copies the table. Each commit reaches the disk before the
    // write returns. The log and its index stay beside the file between runs, emptied.
    (void)m_db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA journal_size_limit=1048576");
    m_db.keepLogFiles();
    // The log files exist once the file has been read in that mode.
    (void)SessionTable(m_db).exists();
    m_db.noteLogFiles();
}

void TableOpener::reopenFullyChecked() {
    const platform::FileLock turn = takeTurn(m_files, m_options, m_log);
    m_db.close();
    m_damageAlerted = false;
    m_restoreTried = false;
    openExisting(Check::Full);
    if (m_shareWithAllUsers)
        m_folderEntries.grantAccess();
}

} // namespace kv
