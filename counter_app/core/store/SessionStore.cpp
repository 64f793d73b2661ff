#include "counter_app/core/store/SessionStore.h"

#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/store/KeptRows.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/Clock.h"
#include "platform/FileLock.h"
#include "platform/FolderEntry.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/SharedAccess.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <memory>

namespace kv {

namespace {
const QString openingPrefix = QStringLiteral("[T_dm.DataModuleCreate] ");
const QString writingPrefix = QStringLiteral("[T_dm.WriteSessionBlock] ");
const QString productFolder = QStringLiteral("/Solwen/Solwen brimlet");
// The journal is refreshed every third tick: a process killed at any moment loses at most
// the traffic of those three seconds. A refresh is due half a tick early, so a tick that
// comes a little before its second still writes.
constexpr qint64 journalIntervalMs = 3 * 1000;
constexpr qint64 tickSlackMs = 500;
constexpr qint64 journalSyncIntervalMs = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

using platform::FolderEntry;

// The numbers are 32-bit fields of the data module, read from the row as such.
qint32 field(qint64 value) {
    return static_cast<qint32>(value);
}

// Instances that start together take turns: one of them restoring or creating the table
// while the other moves the same file aside would lose rows. The lock of an instance that
// died is free at once; one that is alive but slow (repairing a large table) is waited for
// up to the start's bound.
platform::FileLock takeTurn(const SessionFiles& files, const SessionStoreOptions& options, ErrorLog& log) {
    Result<platform::FileLock> turn =
        platform::FileLock::lock(files.lock(), options.busyTimeoutMs * options.startAttempts);
    if (!turn) {
        log.LogError(openingPrefix + turn.error().message + QStringLiteral(": the start goes on without its turn"));
        return {};
    }
    files.removeStaleScratch();
    return std::move(*turn);
}

// Wall-clock distance from the local date and time: a change to or from summer time moves
// one refresh by an hour at worst, and no time-zone lookup runs on every tick.
qint64 msBetween(const QDateTime& from, const QDateTime& to) {
    return from.date().daysTo(to.date()) * msPerDay + from.time().msecsTo(to.time());
}

// Whether an interval has passed since `last`; a clock set back counts as passed.
bool due(const QDateTime& last, const QDateTime& now, qint64 intervalMs) {
    if (!last.isValid())
        return true;
    const qint64 since = msBetween(last, now);
    return since < 0 || since >= intervalMs;
}
} // namespace

SessionStore::SessionStore(platform::Platform& platform, ErrorLog& log, OSVersionClass osVersionClass,
                           SessionStoreOptions options)
    : m_platform(platform)
    , m_log(log)
    , m_options(options)
    // The 95 family keeps the database per user and has no access lists to set.
    , m_shareWithAllUsers(!osVersionClass.isNinetyFiveFamily())
    , m_files(databaseFolder(platform.folders(), osVersionClass))
    , m_slot(platform.folders().userAppData() + productFolder)
    , m_journal(m_slot.runningPath())
    , m_worker(m_files, options.busyTimeoutMs, m_shareWithAllUsers ? &platform.sharedAccess() : nullptr) {
    FBlockStart = now();
}

SessionStore::~SessionStore() {
    // The copy of the last blocks is complete before the run ends. A verdict against the
    // table is left to the next start, which verifies again.
    m_worker.wait();
    const SessionStoreWorker::News news = m_worker.take();
    if (news.verdict && *news.verdict)
        dropProvisional();
    if (m_journalOwned)
        m_journal.remove();
}

QString SessionStore::databaseFolder(const platform::KnownFolders& folders, OSVersionClass osVersionClass) {
    const QString base = osVersionClass.isNinetyFiveFamily() ? folders.userAppData() : folders.commonAppData();
    return base + productFolder + QStringLiteral("/db");
}

QString SessionStore::journalPath(const platform::KnownFolders& folders) {
    return JournalSlot::firstRunningPath(folders.userAppData() + productFolder);
}

QDateTime SessionStore::now() const {
    return m_platform.clock().now();
}

QString SessionStore::stamp() const {
    return now().toString(QStringLiteral("yyyyMMddhhmmss"));
}

// --- opening -------------------------------------------------------------------------

void SessionStore::OpenStore() {
    finishBackgroundWork();
    m_db.close();
    m_damageAlerted = false;
    m_restoreTried = false;
    m_verificationPending = false;
    const bool firstStart = !FolderEntry::at(m_files.folder()).exists();
    if (firstStart) {
        if (Result<void> made = platform::makeFolderWithParents(m_files.folder(), m_shareWithAllUsers); !made)
            m_log.LogError(openingPrefix + made.error().message);
    }
    // Before the turn: the lock's own name may be taken too.
    clearForeignEntries();
    openUnderTurn(firstStart);
    collectJournals();
}

void SessionStore::openUnderTurn(bool firstStart) {
    const platform::FileLock turn = takeTurn(m_files, m_options, m_log);
    settleBackup();
    if (firstStart && !FolderEntry::at(m_files.data()).exists())
        CreateDatabase(); // nothing to restore or verify
    else
        openExisting(Check::AfterStart);
    // The full check of a large table takes seconds: the program goes on meanwhile, and
    // every backup copy asked for from here on waits for the verdict.
    if (m_verificationPending)
        m_worker.verify();
    holdJournalNames();
    if (m_shareWithAllUsers)
        grantAccess();
}

// SQLite takes a file at a database's rollback-journal name for the journal of a crash and
// opens no database without reading it. The table's name goes unused in write-ahead-log
// mode, and the backup's between its refreshes, so anyone could put a link there and keep
// every user but the administrator from the table or its copy. An empty file of this
// program's holds each name (SQLite leaves an empty journal alone, and the refreshes keep
// it), as the log files hold theirs.
void SessionStore::holdJournalNames() {
    for (const QString& database : {m_files.data(), m_files.backup()}) {
        const QString journal = database + QStringLiteral("-journal");
        if (FolderEntry::at(database).isFile() && !FolderEntry::at(journal).exists())
            (void)platform::createNewFile(journal);
    }
}

void SessionStore::clearForeignEntries() {
    QStringList names{m_files.data(), m_files.backup()};
    names += SessionFiles::companionsOf(m_files.data());
    names += SessionFiles::companionsOf(m_files.backup());
    names.append(m_files.lock());
    for (const QString& name : std::as_const(names)) {
        const FolderEntry entry = FolderEntry::at(name);
        // A folder in one of our places is an obstacle that stays (that file cannot be
        // opened); a link or a special file is someone else's entry under one of our names.
        if (entry.kind == FolderEntry::Kind::Folder)
            logOnce(openingPrefix, name, name + QStringLiteral(": a folder; left where it is"));
        if (entry.kind != FolderEntry::Kind::Link && entry.kind != FolderEntry::Kind::Other)
            continue;
        const QString what = entry.kind == FolderEntry::Kind::Link ? QStringLiteral(": a symbolic link, not followed")
                                                                   : QStringLiteral(": not a regular file");
        const Result<QString> moved = platform::mayReplace(name) ? m_files.moveEntryAside(name, stamp())
                                                                 : Result<QString>(Error::accessDenied(name));
        logOnce(openingPrefix, name,
                name + what + (moved ? QStringLiteral("; moved to ") + *moved : QStringLiteral("; left where it is")));
    }
}

// The backup copy as the last refresh left it. A refresh that was killed while it wrote
// into the copy in place left its journal or log beside it: opening the copy through SQLite
// takes in what was committed and drops the rest, and the copy is kept with a rollback
// journal, so what is left beside it then is stale and goes.
void SessionStore::settleBackup() {
    const QString backup = m_files.backup();
    const QStringList companions = SessionFiles::companionsOf(backup);
    // An empty journal is no leftover: it holds the name (holdJournalNames).
    const QString journal = backup + QStringLiteral("-journal");
    if (std::none_of(companions.begin(), companions.end(), [&](const QString& path) {
            const FolderEntry entry = FolderEntry::at(path);
            return entry.exists() && (path != journal || entry.size > 0);
        }))
        return;
    const FolderEntry copy = FolderEntry::at(backup);
    if (!copy.exists()) {
        m_files.keepOrphanedCompanions(backup, stamp());
        return;
    }
    if (!copy.isFile())
        return;
    {
        SqliteDatabase db;
        if (!db.open(backup, SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs))
            return;
        // A statement of its own, done before the mode changes: a read still open keeps the
        // mode as it is.
        if (!SqliteStatement(db, "SELECT COUNT(*) FROM sqlite_schema").step())
            return;
        if (!db.exec("PRAGMA journal_mode=DELETE"))
            return;
    }
    // A journal that was hot has been played back and removed by SQLite.
    for (const QString& companion : companions) {
        if (companion != journal && FolderEntry::at(companion).isFile())
            QFile::remove(companion);
    }
}

void SessionStore::logOnce(const QString& prefix, const QString& item, const QString& message) {
    if (m_logged.contains(item))
        return;
    m_logged.insert(item);
    m_log.LogError(prefix + message);
}

void SessionStore::openExisting(Check check) {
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
            m_log.LogError(openingPrefix + opened.error().message);
            Q_EMIT databaseAlert(Alert::Unusable);
            CreateDatabase();
            return;
        }
        if (opened.error().code != Error::Code::Busy) {
            // Not damage: a file this user may not open, a folder in its place, a read-only
            // or full disk. The history is whole and stays where it is; a new table here would
            // hide it from every user. The program runs without a table, and its blocks wait
            // in their journals until a start that can store them.
            m_log.LogError(openingPrefix + opened.error().message);
            Q_EMIT databaseAlert(Alert::Unusable);
            m_writeFailureReported = true; // the blocks that cannot be written are no news
            m_db.close();
            return;
        }
        if (attempt >= m_options.startAttempts) {
            // Another instance still holds the database. It is not damaged for that: the
            // table is used unverified, and every write waits for its turn.
            m_log.LogError(openingPrefix + opened.error().message);
            if (!m_db.isOpen())
                (void)openMain();
            return;
        }
    }
}

Result<void> SessionStore::examineAndRepair(Check check) {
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
            CreateDatabase();
            return {};
        }
    }
    if (*health == Health::Sound)
        return {};
    return repair();
}

Result<SessionStore::Health> SessionStore::examine(Check check) {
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

Result<void> SessionStore::repair() {
    if (!m_damageAlerted) {
        m_damageAlerted = true;
        Q_EMIT databaseAlert(Alert::Damaged);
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
    Q_EMIT databaseAlert(Alert::NotRepaired);
    CreateDatabase();
    return {};
}

Result<void> SessionStore::openNewTable(SqliteDatabase& fresh, const QString& path) const {
    if (Result<void> opened = fresh.open(path, SqliteDatabase::OpenMode::Create, m_options.busyTimeoutMs); !opened)
        return opened;
    return SessionTable(fresh).create();
}

Result<bool> SessionStore::rebuild() {
    {
        const Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("rebuild"));
        if (!scratch)
            return scratch.error();
        {
            SqliteDatabase fresh;
            if (Result<void> created = openNewTable(fresh, (*scratch)->path()); !created)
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
        if (Result<void> placed = putInPlace(**scratch); !placed)
            return placed.error();
    }
    // The scratch file's lock has gone with it: a connection opened while it was held would
    // lose its own locks when it went.
    if (!openMain())
        return Error::io(m_files.data() + QStringLiteral(": cannot be opened after the repair"));
    return true;
}

bool SessionStore::restoreFromBackup() {
    m_worker.wait();
    const QString backup = m_files.backup();
    if (!FolderEntry::at(backup).isFile())
        return false;
    const Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("restore"));
    if (!scratch)
        return false;
    const QString& restored = (*scratch)->path();
    {
        SqliteDatabase source;
        if (!source.open(backup, SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs))
            return false;
        if (!SessionRepair::backup(source, restored, m_options.busyTimeoutMs))
            return false;
    }
    // A damaged copy never takes the place of a table that may still be repairable.
    if (!SessionRepair::verifies(restored, m_options.busyTimeoutMs))
        return false;
    // The rows the table that gives way holds beyond the copy's last row (it is refreshed in
    // the background, so it may be some rows behind) stay in the visible history, as far as
    // they can still be read.
    SqliteDatabase* givingWay = m_givingWay ? m_givingWay : (m_db.isOpen() ? &m_db : nullptr);
    if (givingWay) {
        SqliteDatabase copy;
        if (copy.open(restored, SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs)) {
            const Result<SessionTable::Numbers> last = SessionTable(copy).lastNumbers();
            if (last && last->id < std::numeric_limits<qint64>::max())
                (void)SessionRepair::copyReadableRows(*givingWay, copy, last->id + 1);
        }
    }
    m_db.close();
    if (m_givingWay)
        m_givingWay->close();
    return putInPlace(**scratch).ok();
}

// The finished file takes the table's place. Where the folder lets only the table's owner
// replace it, its content is written into the table instead: the start of any user, not that
// owner's alone, brings the table back.
Result<void> SessionStore::putInPlace(ScratchFile& finished) {
    const QString data = m_files.data();
    if (FolderEntry::at(data).isFile() && !platform::mayReplace(data)) {
        if (Result<QString> kept = m_files.keepCopy(data, stamp()); !kept)
            return kept.error();
        return m_files.writeInPlace(data, finished.path(), m_options.busyTimeoutMs);
    }
    if (Result<QString> replaced = m_files.replace(data, finished.path(), stamp()); !replaced)
        return replaced.error();
    finished.placed();
    return {};
}

Result<void> SessionStore::emptyTableInPlace() {
    const Result<std::unique_ptr<ScratchFile>> scratch = m_files.makeScratch(QStringLiteral("rebuild"));
    if (!scratch)
        return scratch.error();
    {
        SqliteDatabase fresh;
        if (Result<void> created = openNewTable(fresh, (*scratch)->path()); !created)
            return created;
    }
    return m_files.writeInPlace(m_files.data(), (*scratch)->path(), m_options.busyTimeoutMs);
}

Result<void> SessionStore::makeRoom(const QString& path) {
    if (!FolderEntry::at(path).exists()) {
        m_files.keepOrphanedCompanions(path, stamp());
        return {};
    }
    if (!SessionFiles::holdsData(path)) {
        SessionFiles::removeWithCompanions(path);
        return {};
    }
    // Another user's file, which the folder keeps where it is: its content is kept, and what
    // takes its place is written into it.
    if (FolderEntry::at(path).isFile() && !platform::mayReplace(path)) {
        const Result<QString> kept = m_files.keepCopy(path, stamp());
        if (!kept)
            return kept.error();
        return {};
    }
    const Result<QString> moved = m_files.moveAside(path, stamp());
    if (!moved)
        return moved.error();
    return {};
}

void SessionStore::CreateDatabase() {
    m_worker.wait();
    m_db.close();
    for (const QString& path : {m_files.data(), m_files.backup()}) {
        if (Result<void> room = makeRoom(path); !room) {
            m_log.LogError(openingPrefix + room.error().message);
            return;
        }
    }
    // Another user's table stands where it was, its content kept: an empty one is written into it.
    if (FolderEntry::at(m_files.data()).isFile()) {
        if (Result<void> emptied = emptyTableInPlace(); !emptied) {
            m_log.LogError(openingPrefix + emptied.error().message);
            return;
        }
    }
    if (Result<void> opened = m_db.open(m_files.data(), SqliteDatabase::OpenMode::Create, m_options.busyTimeoutMs);
        !opened) {
        m_log.LogError(openingPrefix + opened.error().message);
        return;
    }
    configure();
    if (Result<void> created = SessionTable(m_db).create(); !created) {
        m_log.LogError(openingPrefix + created.error().message);
        return;
    }
    // A table deleted while the program ran, before it had a backup copy: its rows, which
    // the connection still reads, go into the new one.
    if (m_givingWay && m_givingWay->isOpen()) {
        (void)SessionRepair::copyReadableRows(*m_givingWay, m_db);
        m_givingWay->close();
    }
}

bool SessionStore::openMain() {
    if (m_db.isOpen())
        return true;
    if (!m_db.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs))
        return false;
    configure();
    return true;
}

// Whether the connection is to the table file at the path, opened again as at the start
// when that file was deleted or replaced since: a row written into a file that is no
// longer there is lost with it.
bool SessionStore::tableAtPath() {
    if (m_db.isOpen() && !m_db.stillAtPath())
        reopenReplacedTable();
    return openMain();
}

void SessionStore::reopenReplacedTable() {
    logOnce(writingPrefix, m_files.data() + QStringLiteral("#replaced"),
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
        m_files.keepOrphanedCompanions(m_files.data(), stamp());
    KeptRows kept(gone, m_files, m_options.busyTimeoutMs);
    if (!kept.taken())
        m_log.LogError(writingPrefix + kept.taken().error().message);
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
            m_log.LogError(writingPrefix + carried.error().message);
    }
}

void SessionStore::configure() {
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

void SessionStore::grantAccess() {
    // The folder first: what is made in it from then on inherits its default list. Nothing
    // above it is widened: the program's folders there stay the administrator's.
    QStringList items = {m_files.folder(), m_files.data(), m_files.backup(), m_files.lock()};
    items += SessionFiles::companionsOf(m_files.data());
    items += SessionFiles::companionsOf(m_files.backup());
    for (const QString& item : items) {
        if (!FolderEntry::at(item).exists())
            continue;
        // A link, or another user's item that does not grant it, is left as it is.
        if (Result<void> granted = m_platform.sharedAccess().grantUsersChangeAccess(item); !granted)
            logOnce(openingPrefix, item, granted.error().message);
    }
}

void SessionStore::collectJournals() {
    // The running blocks of runs that did not end and the blocks whose write failed, of
    // this user's instances that have ended; never those of one that still runs.
    const QStringList paths = m_slot.adoptEnded();
    for (const QString& path : paths) {
        const RunningBlockJournal journal(path);
        const Result<std::optional<SessionBlock>> read = journal.read();
        if (!read) {
            logOnce(openingPrefix, path, read.error().message);
            if (read.error().code == Error::Code::BadFormat)
                journal.remove();
            continue;
        }
        if (*read)
            m_unstored.append({**read, path});
    }
    if (!storeUnstored())
        m_log.LogError(openingPrefix + QString::number(m_unstored.size()) +
                       QStringLiteral(" session blocks wait to be stored"));
}

// Writes the blocks that wait, oldest first; true when none is left.
bool SessionStore::storeUnstored() {
    if (m_unstored.isEmpty())
        return true;
    if (!tableAtPath())
        return false;
    bool wrote = false;
    while (!m_unstored.isEmpty()) {
        Unstored& next = m_unstored.first();
        if (next.block.sumBytes() > 0) {
            if (Result<void> written = SessionTable(m_db).writeRecovered(next.block); !written) {
                reportWriteFailure(written.error());
                break;
            }
            // Its journal stays until the row is in the file at the path; the next attempt
            // finds the row there, or stores it again.
            if (!m_db.stillAtPath())
                break;
            wrote = true;
            m_writeFailureReported = false;
            if (m_verificationPending) {
                keepProvisional(m_unstored.takeFirst());
                continue;
            }
        }
        if (!next.path.isEmpty())
            QFile::remove(next.path);
        m_unstored.removeFirst();
    }
    if (wrote)
        refreshBackup();
    return m_unstored.isEmpty();
}

void SessionStore::keepUnstored(const SessionBlock& block) {
    // The block as it stands now, which is more than the journal's last snapshot, in a file
    // of its own that the next block's journal does not replace.
    Unstored unstored{block, RunningBlockJournal::unstoredPath(m_journal.path(), block.start)};
    if (Result<void> saved = RunningBlockJournal(unstored.path).write(block); saved) {
        if (m_journalOwned)
            m_journal.remove();
    } else {
        // No room for it: the last snapshot is what is left, kept under the same name. The
        // rest waits here for the next attempt, and is lost should the program end first.
        if (!m_journalOwned || !platform::renameToFreeName(m_journal.path(), unstored.path).valueOr(false))
            unstored.path.clear();
        const qint64 lost = block.sumBytes() - m_runningKept;
        m_log.LogError(writingPrefix + saved.error().message +
                       QStringLiteral("; %1 bytes of the session block begun %2 are kept on no disk")
                           .arg(lost)
                           .arg(block.blockdateText()));
    }
    m_journalOwned = false;
    m_runningKept = 0;
    m_unstored.append(unstored);
}

void SessionStore::reportWriteFailure(const Error& error) {
    // Once until a write succeeds again: a full disk fails every block the same way.
    if (m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    m_log.LogError(writingPrefix + error.message);
    Q_EMIT databaseAlert(Alert::Unusable);
}

// --- numbering and blocks ------------------------------------------------------------

void SessionStore::ContinueNumbering() {
    const Result<SessionTable::Numbers> last = SessionTable(m_db).lastNumbers();
    // Without a table the opening has said why already.
    if (!last && m_db.isOpen())
        m_log.LogError(openingPrefix + last.error().message);
    const SessionTable::Numbers numbers = last ? *last : SessionTable::Numbers{};
    FID = field(numbers.id);
    FSessionID = field(numbers.sessionId);
    FSessionBlock = field(numbers.sessionBlock);
}

void SessionStore::NewSessionBlock(const QDateTime& start) {
    m_runningKept = 0;
    ++FID;
    ++FSessionID;
    FSessionBlock = 1;
    FBlockStart = start;
}

SessionBlock SessionStore::runningBlock(const QDateTime& at, const RunningTotals& totals) const {
    SessionBlock block;
    block.id = FID;
    block.sessionId = FSessionID;
    block.sessionBlock = FSessionBlock;
    block.start = FBlockStart;
    block.end = at;
    block.inBytes = totals.in;
    block.outBytes = totals.out;
    return block;
}

void SessionStore::WriteSessionBlock(const RunningTotals& totals) {
    if (totals.sum() == 0)
        return;
    takeWorkerNews(); // a repair after the start may renumber the running block
    SessionBlock block = runningBlock(now(), totals);
    // Earlier blocks first, so the numbers stay in the order the blocks ran.
    storeUnstored();
    Result<void> written = Error::io(m_files.data() + QStringLiteral(": cannot be opened"));
    if (tableAtPath())
        written = SessionTable(m_db).write(block);
    // The journal stays until the row is in the file at the path.
    if (written && !m_db.stillAtPath())
        written = Error::io(m_files.data() + QStringLiteral(": replaced while a block was written to it"));
    if (!written) {
        keepUnstored(block);
        reportWriteFailure(written.error());
        return;
    }
    m_writeFailureReported = false;
    FID = field(block.id);
    FSessionID = field(block.sessionId);
    refreshBackup();
    if (m_verificationPending)
        keepProvisional({block, {}});
    m_journal.remove();
    m_journalOwned = false;
    m_runningKept = 0;
}

void SessionStore::refreshBackup() {
    // On the worker: a copy of a large table takes a second, too long for the tick.
    m_worker.refreshBackup();
}

void SessionStore::keepProvisional(Unstored unstored) {
    // The block keeps a file of its own until the verdict, in case the run ends before it.
    if (unstored.path.isEmpty()) {
        const QString path = RunningBlockJournal::unstoredPath(m_journal.path(), unstored.block.start);
        if (RunningBlockJournal(path).write(unstored.block))
            unstored.path = path;
    }
    m_provisional.append(unstored);
}

void SessionStore::finishBackgroundWork() {
    // Twice: a repair after the verdict may ask for a copy of its own.
    for (int round = 0; round < 2; ++round) {
        m_worker.wait();
        takeWorkerNews();
    }
}

void SessionStore::takeWorkerNews() {
    const SessionStoreWorker::News news = m_worker.take();
    if (news.backupFailure)
        logOnce(writingPrefix, m_files.backup() + QStringLiteral("#refresh"), news.backupFailure->message);
    if (!news.verdict)
        return;
    m_verificationPending = false;
    if (*news.verdict)
        dropProvisional();
    else
        repairAfterStart(news.verdict->error());
}

void SessionStore::dropProvisional() {
    for (const Unstored& kept : std::as_const(m_provisional))
        QFile::remove(kept.path);
    m_provisional.clear();
}

void SessionStore::repairAfterStart(const Error& found) {
    // The copy that waited would have taken in what the check found wrong.
    m_worker.release();
    if (found.code == Error::Code::Busy) {
        // Held by another instance for longer than the check waits: used unverified, as
        // the start itself does after its attempts.
        m_log.LogError(openingPrefix + found.message);
        dropProvisional();
        return;
    }
    // The start's own path once more, now with the full check where it stands, as if the
    // start had found it. The blocks stored since then are stored again into whatever table
    // comes out of it; a row that survived is recognised and not stored twice.
    const Result<SessionTable::Numbers> before = SessionTable(m_db).lastNumbers();
    const bool storedSince = !m_provisional.isEmpty();
    m_unstored = m_provisional + m_unstored;
    std::stable_sort(m_unstored.begin(), m_unstored.end(),
                     [](const Unstored& a, const Unstored& b) { return a.block.start < b.block.start; });
    m_provisional.clear();
    {
        const platform::FileLock turn = takeTurn(m_files, m_options, m_log);
        m_db.close();
        m_damageAlerted = false;
        m_restoreTried = false;
        openExisting(Check::Full);
        if (m_shareWithAllUsers)
            grantAccess();
    }
    storeUnstored();
    // A running block numbered behind rows that are gone now follows the last row, as
    // the start would have numbered it.
    if (!storedSince && before) {
        if (const Result<SessionTable::Numbers> after = SessionTable(m_db).lastNumbers(); after) {
            FID = field(FID + after->id - before->id);
            FSessionID = field(FSessionID + after->sessionId - before->sessionId);
        }
    }
    CalculateSums();
}

void SessionStore::UpdateJournal(const RunningTotals& totals) {
    takeWorkerNews();
    if (totals.sum() == 0)
        return;
    const QDateTime at = now();
    if (!due(m_lastJournal, at, journalIntervalMs - tickSlackMs))
        return;
    m_lastJournal = at;
    const bool toDisk = due(m_lastJournalSync, at, journalSyncIntervalMs - tickSlackMs);
    if (toDisk) {
        m_lastJournalSync = at;
        // Blocks whose write failed are tried again once a minute.
        storeUnstored();
    }
    const RunningBlockJournal::Durability durability =
        toDisk ? RunningBlockJournal::Durability::Synced : RunningBlockJournal::Durability::Cached;
    if (Result<void> written = m_journal.write(runningBlock(at, totals), durability); !written) {
        if (!m_journalFailureLogged)
            m_log.LogError(writingPrefix + written.error().message);
        m_journalFailureLogged = true;
        keepRunningInTable(at, totals);
        return;
    }
    m_journalOwned = true;
    m_runningKept = std::max(m_runningKept, totals.sum());
}

// Without its journal (the user's folder full) a kill would lose the running block: it goes
// into the table at the journal's pace instead. Its row is the block's own, which the
// block's end, or a journal written again once there is room, stores again with larger
// totals (SessionTable::write), never as a second row.
void SessionStore::keepRunningInTable(const QDateTime& at, const RunningTotals& totals) {
    SessionBlock block = runningBlock(at, totals);
    Result<void> written = Error::io(m_files.data() + QStringLiteral(": cannot be opened"));
    if (tableAtPath())
        written = SessionTable(m_db).write(block);
    if (!written) {
        logOnce(writingPrefix, m_files.data() + QStringLiteral("#running"),
                written.error().message + QStringLiteral(": the running block is kept on no disk"));
        return;
    }
    FID = field(block.id);
    FSessionID = field(block.sessionId);
    m_runningKept = totals.sum();
}

void SessionStore::CalculateSums() {
    const QDate today = now().date();
    const BlockDate date = BlockDate::decode(today);
    SessionTable table(m_db);
    // A failed statement gives 0 for its three sums.
    const Result<SessionSums> month = table.monthSums(today);
    const SessionSums m = month ? *month : SessionSums{};
    FMonthSum = m.sum;
    FMonthIn = m.in;
    FMonthOut = m.out;
    const Result<SessionSums> week = table.weekSums(date.year, date.month, date.week);
    const SessionSums w = week ? *week : SessionSums{};
    FWeekSum = w.sum;
    FWeekIn = w.in;
    FWeekOut = w.out;
}

Result<void> SessionStore::DeleteAllBlocks() {
    if (Result<void> deleted = SessionTable(m_db).deleteAll(); !deleted)
        return deleted;
    // The copy follows at once: the rows it holds are gone on purpose, not to be brought back.
    m_worker.refreshBackup(SessionStoreWorker::Lacking::Dropped);
    FWeekSum = FMonthSum = FWeekIn = FMonthIn = FWeekOut = FMonthOut = 0;
    return {};
}

} // namespace kv
