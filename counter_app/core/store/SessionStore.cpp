#include "counter_app/core/store/SessionStore.h"

#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionStoreHost.h"
#include "counter_app/core/store/SessionTable.h"
#include "platform/Clock.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/SharedAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace kv {

namespace {
const QString openingPrefix = QStringLiteral("[T_dm.DataModuleCreate] ");
const QString writingPrefix = QStringLiteral("[T_dm.WriteSessionBlock] ");
const QString productFolder = QStringLiteral("/Solwen/Solwen brimlet");
constexpr qint64 journalIntervalMs = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

// The 95 family keeps the database per user and has no access lists to set.
bool ninetyFiveFamily(std::uint8_t osVersionClass) {
    return osVersionClass >= 1 && osVersionClass <= 3;
}

// The numbers are 32-bit fields of the data module, read from the row as such.
qint32 field(qint64 value) {
    return static_cast<qint32>(value);
}

bool verifies(const QString& path, int busyTimeoutMs) {
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, busyTimeoutMs))
        return false;
    const Result<bool> table = SessionTable(db).exists();
    if (!table || !*table)
        return false;
    const Result<QStringList> problems = db.integrityProblems();
    return problems && problems->isEmpty();
}
} // namespace

SessionStore::SessionStore(platform::Platform& platform, SessionStoreHost& host, ErrorLog& log,
                           std::uint8_t osVersionClass, SessionStoreOptions options)
    : m_platform(platform)
    , m_host(host)
    , m_log(log)
    , m_options(options)
    , m_shareWithAllUsers(!ninetyFiveFamily(osVersionClass))
    , m_files(databaseFolder(platform.folders(), osVersionClass))
    , m_journal(journalPath(platform.folders())) {
    FBlockStart = now();
}

SessionStore::~SessionStore() {
    if (m_journalOwned)
        m_journal.remove();
}

QString SessionStore::databaseFolder(const platform::KnownFolders& folders, std::uint8_t osVersionClass) {
    const QString base = ninetyFiveFamily(osVersionClass) ? folders.userAppData() : folders.commonAppData();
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

void SessionStore::sendAlert(const char* id) {
    m_host.SendAlert(m_host.message(id), QString(), true);
}

// --- opening -------------------------------------------------------------------------

void SessionStore::OpenStore() {
    m_db.close();
    m_damageAlerted = false;
    m_restoreTried = false;
    const bool firstStart = !QFileInfo(m_files.folder()).isDir();
    if (firstStart)
        QDir().mkpath(m_files.folder());
    {
        // Instances that start together take turns: one of them restoring or creating
        // the table while the other moves the same file aside would lose rows. The lock
        // of an instance that died is taken over at once; one that is alive but slow
        // (repairing a large table) is not, however long it takes.
        QLockFile turn(m_files.lock());
        turn.setStaleLockTime(0);
        if (turn.tryLock(m_options.busyTimeoutMs * m_options.startAttempts))
            m_files.removeStaleScratch();
        else
            m_log.LogError(openingPrefix + m_files.lock() + QStringLiteral(": the start goes on without its turn"));
        if (firstStart && !QFileInfo::exists(m_files.data()))
            CreateDatabase(); // nothing to restore or verify
        else
            openExisting();
        if (m_shareWithAllUsers)
            grantAccess();
        collectJournals();
    }
}

void SessionStore::openExisting() {
    for (int attempt = 1;; ++attempt) {
        const Result<void> opened = examineAndRepair();
        if (opened) {
            if (m_db.isOpen())
                configure();
            return;
        }
        if (opened.error().code == Error::Code::BadFormat) {
            m_log.LogError(openingPrefix + opened.error().message);
            sendAlert("IDS_3");
            CreateDatabase();
            return;
        }
        if (opened.error().code != Error::Code::Busy) {
            // Not damage: a file this user may not open, a folder in its place, a read-only
            // or full disk. The history is whole and stays where it is; a new table here would
            // hide it from every user. The program runs without a table, and its blocks wait
            // in their journals until a start that can store them.
            m_log.LogError(openingPrefix + opened.error().message);
            sendAlert("IDS_3");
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

Result<void> SessionStore::examineAndRepair() {
    Result<Health> health = examine();
    if (!health)
        return health.error();
    if (*health == Health::Missing) {
        if (!m_restoreTried) {
            m_restoreTried = true;
            restoreFromBackup();
            health = examine();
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

Result<SessionStore::Health> SessionStore::examine() {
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
    const Result<QStringList> problems = m_db.integrityProblems();
    if (!problems)
        return damagedOr(problems.error());
    return problems->isEmpty() ? Health::Sound : Health::Damaged;
}

Result<void> SessionStore::repair() {
    if (!m_damageAlerted) {
        m_damageAlerted = true;
        sendAlert("IDS_0");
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
    sendAlert("IDS_1");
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
    if (!verifies(scratch, m_options.busyTimeoutMs)) {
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
    sendAlert("IDS_3");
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

void SessionStore::NewSessionBlock() {
    ++FID;
    ++FSessionID;
    FSessionBlock = 1;
    FBlockStart = now();
    m_host.resetCurrentCounter(FBlockStart);
}

SessionBlock SessionStore::runningBlock(const QDateTime& at, qint64 in, qint64 out) const {
    SessionBlock block;
    block.id = FID;
    block.sessionId = FSessionID;
    block.sessionBlock = FSessionBlock;
    block.start = FBlockStart;
    block.end = at;
    block.inBytes = in;
    block.outBytes = out;
    return block;
}

void SessionStore::WriteSessionBlock() {
    // The block's counter keeps its traffic while the link is down: it is the block's
    // whatever the link's state at its end.
    const qint64 in = m_host.currentInTotal();
    const qint64 out = m_host.currentOutTotal();
    if (in + out == 0)
        return;
    SessionBlock block = runningBlock(now(), in, out);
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
    m_journal.remove();
    m_journalOwned = false;
}

void SessionStore::refreshBackup() {
    const QString backup = m_files.backup();
    const bool existed = QFileInfo::exists(backup);
    Result<void> copied = SessionRepair::backup(m_db, backup, m_options.busyTimeoutMs);
    if (!copied && copied.error().code == Error::Code::BadFormat && existed &&
        !verifies(backup, m_options.busyTimeoutMs)) {
        // The copy itself is damaged: it is kept aside and a new one begins.
        if (m_files.moveAside(backup, stamp()))
            copied = SessionRepair::backup(m_db, backup, m_options.busyTimeoutMs);
    }
    // Any other failure is left for the next written row to make good: the row itself is
    // stored.
    if (copied && !existed && m_shareWithAllUsers)
        (void)m_platform.sharedAccess().grantUsersChangeAccess(backup);
}

void SessionStore::UpdateJournal() {
    const qint64 in = m_host.currentInTotal();
    const qint64 out = m_host.currentOutTotal();
    if (in + out == 0)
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
    if (Result<void> written = m_journal.write(runningBlock(at, in, out)); !written) {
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
