#include "counter_app/core/store/SessionStore.h"

#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionTable.h"
#include "platform/Clock.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/SharedAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <memory>

namespace kv {

namespace {
const QString openingPrefix = QStringLiteral("[T_dm.DataModuleCreate] ");
const QString writingPrefix = QStringLiteral("[T_dm.WriteSessionBlock] ");
const QString productFolder = QStringLiteral("/Solwen/Solwen brimlet");
constexpr qint64 journalIntervalMs = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

// The numbers are 32-bit fields of the data module, read from the row as such.
qint32 field(qint64 value) {
    return static_cast<qint32>(value);
}

// Instances that start together take turns: one of them restoring or creating the table
// while the other moves the same file aside would lose rows. The lock of an instance that
// died is taken over at once; one that is alive but slow (repairing a large table) is not,
// however long it takes.
std::unique_ptr<QLockFile> takeTurn(const SessionFiles& files, const SessionStoreOptions& options, ErrorLog& log) {
    auto turn = std::make_unique<QLockFile>(files.lock());
    turn->setStaleLockTime(0);
    if (turn->tryLock(options.busyTimeoutMs * options.startAttempts))
        files.removeStaleScratch();
    else
        log.LogError(openingPrefix + files.lock() + QStringLiteral(": the start goes on without its turn"));
    return turn;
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
    , m_journal(journalPath(platform.folders()))
    , m_worker(m_files, options.busyTimeoutMs) {
    FBlockStart = now();
}

SessionStore::~SessionStore() {
    // The copy of the last blocks is complete before the run ends. A verdict against the
    // table is left to the next start, which verifies again.
    m_worker.wait();
    const SessionStoreWorker::News news = m_worker.take();
    if (news.backupCreated && m_shareWithAllUsers)
        (void)m_platform.sharedAccess().grantUsersChangeAccess(m_files.backup());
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
    return folders.userAppData() + productFolder + QStringLiteral("/running-block");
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
    const bool firstStart = !QFileInfo(m_files.folder()).isDir();
    if (firstStart)
        QDir().mkpath(m_files.folder());
    {
        const std::unique_ptr<QLockFile> turn = takeTurn(m_files, m_options, m_log);
        if (firstStart && !QFileInfo::exists(m_files.data()))
            CreateDatabase(); // nothing to restore or verify
        else
            openExisting(Check::AfterStart);
        // The full check of a large table takes seconds: the start goes on meanwhile, and
        // every backup copy asked for from here on waits for the verdict.
        if (m_verificationPending)
            m_worker.verify();
        if (m_shareWithAllUsers)
            grantAccess();
        collectJournals();
    }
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
    if (!QFileInfo::exists(m_files.data())) {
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

Result<bool> SessionStore::rebuild() {
    const QString scratch = m_files.scratch(QStringLiteral("rebuild"));
    SessionFiles::removeScratch(scratch);
    {
        SqliteDatabase fresh;
        if (Result<void> opened = fresh.open(scratch, SqliteDatabase::OpenMode::Create, m_options.busyTimeoutMs);
            !opened)
            return opened.error();
        if (Result<void> created = SessionTable(fresh).create(); !created) {
            fresh.close();
            SessionFiles::removeScratch(scratch);
            return created.error();
        }
        const Result<SessionRepair::Salvage> salvage = SessionRepair::copyReadableRows(m_db, fresh);
        const Result<QStringList> problems = fresh.integrityProblems();
        // Nothing read at all, where something was damaged, is no repair.
        const bool repaired =
            salvage && (salvage->rows > 0 || salvage->damagedRanges == 0) && problems && problems->isEmpty();
        if (!repaired) {
            fresh.close();
            SessionFiles::removeScratch(scratch);
            if (!salvage && salvage.error().code == Error::Code::Busy)
                return salvage.error();
            return false;
        }
    }
    m_db.close();
    if (Result<void> replaced = m_files.replace(m_files.data(), scratch, stamp()); !replaced) {
        SessionFiles::removeScratch(scratch);
        return replaced.error();
    }
    if (!openMain())
        return Error::io(m_files.data() + QStringLiteral(": cannot be opened after the repair"));
    return true;
}

bool SessionStore::restoreFromBackup() {
    m_worker.wait();
    const QString backup = m_files.backup();
    if (!QFileInfo::exists(backup))
        return false;
    const QString scratch = m_files.scratch(QStringLiteral("restore"));
    SessionFiles::removeScratch(scratch);
    {
        SqliteDatabase source;
        if (!source.open(backup, SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs))
            return false;
        if (!SessionRepair::backup(source, scratch, m_options.busyTimeoutMs)) {
            SessionFiles::removeScratch(scratch);
            return false;
        }
    }
    // A damaged copy never takes the place of a table that may still be repairable.
    if (!SessionRepair::verifies(scratch, m_options.busyTimeoutMs)) {
        SessionFiles::removeScratch(scratch);
        return false;
    }
    m_db.close();
    if (!m_files.replace(m_files.data(), scratch, stamp())) {
        SessionFiles::removeScratch(scratch);
        return false;
    }
    return true;
}

Result<void> SessionStore::makeRoom(const QString& path) {
    if (!SessionFiles::holdsData(path)) {
        SessionFiles::removeScratch(path);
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
    if (Result<void> opened = m_db.open(m_files.data(), SqliteDatabase::OpenMode::Create, m_options.busyTimeoutMs);
        !opened) {
        m_log.LogError(openingPrefix + opened.error().message);
        return;
    }
    configure();
    if (Result<void> created = SessionTable(m_db).create(); !created)
        m_log.LogError(openingPrefix + created.error().message);
}

bool SessionStore::openMain() {
    if (m_db.isOpen())
        return true;
    if (!m_db.open(m_files.data(), SqliteDatabase::OpenMode::ReadWrite, m_options.busyTimeoutMs))
        return false;
    configure();
    return true;
}

void SessionStore::configure() {
    // The write-ahead log lets a reader (the sums, the backup copy, another instance's
    // verification at its start) go on while a block is written, and a writer commit
    // while another instance copies the table. Each commit reaches the disk before the
    // write returns.
    (void)m_db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
}

void SessionStore::grantAccess() {
    const QString folder = m_files.folder();
    const QString parent = QFileInfo(folder).path();
    const QString grandparent = QFileInfo(parent).path();
    const QString data = m_files.data();
    // The log and index files exist while the table is open; later ones inherit from the
    // folder.
    const QStringList items = {
        data,       data + QStringLiteral("-wal"), data + QStringLiteral("-shm"), m_files.backup(), folder, parent,
        grandparent};
    for (const QString& item : items) {
        // A failure (another user owns the item) leaves it as it is; the start goes on.
        if (QFileInfo::exists(item))
            (void)m_platform.sharedAccess().grantUsersChangeAccess(item);
    }
}

void SessionStore::collectJournals() {
    // The running block of a run that did not end, then the blocks whose write failed.
    QStringList paths{m_journal.path()};
    paths += RunningBlockJournal::unstoredPaths(m_journal.path());
    for (const QString& path : paths) {
        const RunningBlockJournal journal(path);
        const Result<std::optional<SessionBlock>> read = journal.read();
        if (!read) {
            m_log.LogError(openingPrefix + read.error().message);
            if (read.error().code == Error::Code::BadFormat)
                journal.remove();
            continue;
        }
        if (!*read)
            continue;
        Unstored unstored{**read, path};
        if (path == m_journal.path()) {
            // This run keeps its own block's journal under that name: the earlier block moves
            // out of its way (a rename needs no room on the disk).
            const QString kept = RunningBlockJournal::unstoredPath(path, unstored.block.start);
            if (QFile::rename(path, kept))
                unstored.path = kept;
        }
        m_unstored.append(unstored);
    }
    if (!storeUnstored())
        m_log.LogError(openingPrefix + QString::number(m_unstored.size()) +
                       QStringLiteral(" session blocks wait to be stored"));
}

// Writes the blocks that wait, oldest first; true when none is left.
bool SessionStore::storeUnstored() {
    if (m_unstored.isEmpty())
        return true;
    if (!openMain())
        return false;
    bool wrote = false;
    while (!m_unstored.isEmpty()) {
        Unstored& next = m_unstored.first();
        if (next.block.sumBytes() > 0) {
            if (Result<void> written = SessionTable(m_db).writeRecovered(next.block); !written) {
                reportWriteFailure(written.error());
                break;
            }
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
        // No room for it: the last snapshot is what is left, kept under the same name.
        m_log.LogError(writingPrefix + saved.error().message);
        if (!m_journalOwned || !QFile::rename(m_journal.path(), unstored.path))
            unstored.path.clear();
    }
    m_journalOwned = false;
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
    if (openMain())
        written = SessionTable(m_db).write(block);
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
}

void SessionStore::refreshBackup() {
    // On the worker: a copy of a large table takes a second, too long for the tick.
    m_worker.refreshBackup(stamp());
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
    if (news.backupCreated && m_shareWithAllUsers)
        (void)m_platform.sharedAccess().grantUsersChangeAccess(m_files.backup());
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
        const std::unique_ptr<QLockFile> turn = takeTurn(m_files, m_options, m_log);
        m_db.close();
        m_damageAlerted = false;
        m_restoreTried = false;
        openExisting(Check::Full);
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
    if (m_lastJournal.isValid()) {
        // Wall-clock distance from the local date and time: a change to or from summer
        // time moves one refresh by an hour at worst, and no time-zone lookup runs on
        // every tick. A clock set back refreshes at once.
        const qint64 since =
            m_lastJournal.date().daysTo(at.date()) * msPerDay + m_lastJournal.time().msecsTo(at.time());
        if (since >= 0 && since < journalIntervalMs)
            return;
    }
    m_lastJournal = at;
    // Blocks whose write failed are tried again at the journal's pace.
    storeUnstored();
    if (Result<void> written = m_journal.write(runningBlock(at, totals)); !written) {
        if (!m_journalFailureLogged)
            m_log.LogError(writingPrefix + written.error().message);
        m_journalFailureLogged = true;
        return;
    }
    m_journalOwned = true;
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
    FWeekSum = FMonthSum = FWeekIn = FMonthIn = FWeekOut = FMonthOut = 0;
    return {};
}

} // namespace kv
