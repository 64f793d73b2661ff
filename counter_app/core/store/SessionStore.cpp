#include "counter_app/core/store/SessionStore.h"

#include "counter_app/core/store/JournalSlot.h"
#include "counter_app/core/store/SessionTable.h"
#include "platform/Clock.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"

#include <QFile>

#include <algorithm>

namespace kv {

namespace {
const QString productFolder = QStringLiteral("/Solwen/Solwen brimlet");

// The numbers are 32-bit fields of the data module, read from the row as such.
qint32 field(qint64 value) {
    return static_cast<qint32>(value);
}
} // namespace

SessionStore::SessionStore(platform::Platform& platform, ErrorLog& log, OSVersionClass osVersionClass,
                           SessionStoreOptions options)
    : m_platform(platform)
    , m_log(log)
    // The 95 family keeps the database per user and has no access lists to set.
    , m_shareWithAllUsers(!osVersionClass.isNinetyFiveFamily())
    , m_files(databaseFolder(platform.folders(), osVersionClass))
    , m_journals(platform.folders().userAppData() + productFolder, m_log)
    , m_backup(m_files, m_worker, platform.clock(), options.busyTimeoutMs)
    , m_opener(m_files, platform, m_shareWithAllUsers, options, m_log, m_backup, m_worker)
    , m_worker(m_files, options.busyTimeoutMs, m_shareWithAllUsers ? &platform.sharedAccess() : nullptr) {
    FBlockStart = now();
    connect(&m_opener, &TableOpener::damaged, this, [this] { Q_EMIT databaseAlert(Alert::Damaged); });
    connect(&m_opener, &TableOpener::notRepaired, this, [this] { Q_EMIT databaseAlert(Alert::NotRepaired); });
    connect(&m_opener, &TableOpener::unusable, this, [this](bool withoutTable) {
        Q_EMIT databaseAlert(Alert::Unusable);
        if (withoutTable)
            m_writeFailureReported = true; // the blocks that cannot be written are no news
    });
}

SessionStore::~SessionStore() {
    // The copy of the last blocks is complete before the run ends. A verdict against the
    // table is left to the next start, which verifies again.
    m_worker.wait();
    const SessionStoreWorker::News news = m_worker.take();
    if (news.verdict && *news.verdict)
        dropProvisional();
    m_journals.removeOwned();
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

// --- opening -------------------------------------------------------------------------

void SessionStore::OpenStore() {
    finishBackgroundWork();
    m_opener.open();
    collectJournals();
}

void SessionStore::CreateDatabase() {
    m_opener.createTable();
}

void SessionStore::collectJournals() {
    // The running blocks of runs that did not end and the blocks whose write failed, of
    // this user's instances that have ended; never those of one that still runs.
    const QStringList paths = m_journals.adoptEnded();
    for (const QString& path : paths) {
        const RunningBlockJournal journal(path);
        const Result<std::optional<SessionBlock>> read = journal.read();
        if (!read) {
            m_log.logOnce(StoreLog::openingPrefix, path, read.error().message);
            if (read.error().code == Error::Code::BadFormat)
                journal.remove();
            continue;
        }
        if (*read)
            m_unstored.append({**read, path});
    }
    if (!storeUnstored())
        m_log.LogError(StoreLog::openingPrefix + QString::number(m_unstored.size()) +
                       QStringLiteral(" session blocks wait to be stored"));
}

// Writes the blocks that wait, oldest first; true when none is left.
bool SessionStore::storeUnstored() {
    if (m_unstored.isEmpty())
        return true;
    if (!m_opener.tableAtPath())
        return false;
    bool wrote = false;
    while (!m_unstored.isEmpty()) {
        Unstored& next = m_unstored.first();
        if (next.block.sumBytes() > 0) {
            if (Result<void> written = SessionTable(database()).writeRecovered(next.block); !written) {
                reportWriteFailure(written.error());
                break;
            }
            // Its journal stays until the row is in the file at the path; the next attempt
            // finds the row there, or stores it again.
            if (!database().stillAtPath())
                break;
            wrote = true;
            m_writeFailureReported = false;
            if (m_opener.verificationPending()) {
                keepProvisional(m_unstored.takeFirst());
                continue;
            }
        }
        if (!next.path.isEmpty())
            QFile::remove(next.path);
        m_unstored.removeFirst();
    }
    if (wrote)
        m_backup.refresh();
    return m_unstored.isEmpty();
}

void SessionStore::keepUnstored(const SessionBlock& block) {
    m_unstored.append({block, m_journals.keepUnstored(block)});
}

void SessionStore::reportWriteFailure(const Error& error) {
    // Once until a write succeeds again: a full disk fails every block the same way.
    if (m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    m_log.LogError(StoreLog::writingPrefix + error.message);
    Q_EMIT databaseAlert(Alert::Unusable);
}

// --- numbering and blocks ------------------------------------------------------------

void SessionStore::ContinueNumbering() {
    const Result<SessionTable::Numbers> last = SessionTable(database()).lastNumbers();
    // Without a table the opening has said why already.
    if (!last && database().isOpen())
        m_log.LogError(StoreLog::openingPrefix + last.error().message);
    const SessionTable::Numbers numbers = last ? *last : SessionTable::Numbers{};
    FID = field(numbers.id);
    FSessionID = field(numbers.sessionId);
    FSessionBlock = field(numbers.sessionBlock);
}

void SessionStore::NewSessionBlock(const QDateTime& start) {
    m_journals.newBlock();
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
    if (m_opener.tableAtPath())
        written = SessionTable(database()).write(block);
    // The journal stays until the row is in the file at the path.
    if (written && !database().stillAtPath())
        written = Error::io(m_files.data() + QStringLiteral(": replaced while a block was written to it"));
    if (!written) {
        keepUnstored(block);
        reportWriteFailure(written.error());
        return;
    }
    m_writeFailureReported = false;
    FID = field(block.id);
    FSessionID = field(block.sessionId);
    m_backup.refresh();
    if (m_opener.verificationPending())
        keepProvisional({block, {}});
    m_journals.blockStored();
}

void SessionStore::keepProvisional(Unstored unstored) {
    // The block keeps a file of its own until the verdict, in case the run ends before it.
    if (unstored.path.isEmpty())
        unstored.path = m_journals.keepAside(unstored.block);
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
        m_log.logOnce(StoreLog::writingPrefix, m_files.backup() + QStringLiteral("#refresh"),
                      news.backupFailure->message);
    if (!news.verdict)
        return;
    m_opener.verdictTaken();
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
        m_log.LogError(StoreLog::openingPrefix + found.message);
        dropProvisional();
        return;
    }
    // The start's own path once more, now with the full check where it stands, as if the
    // start had found it. The blocks stored since then are stored again into whatever table
    // comes out of it; a row that survived is recognised and not stored twice.
    const Result<SessionTable::Numbers> before = SessionTable(database()).lastNumbers();
    const bool storedSince = !m_provisional.isEmpty();
    m_unstored = m_provisional + m_unstored;
    std::stable_sort(m_unstored.begin(), m_unstored.end(),
                     [](const Unstored& a, const Unstored& b) { return a.block.start < b.block.start; });
    m_provisional.clear();
    m_opener.reopenFullyChecked();
    storeUnstored();
    // A running block numbered behind rows that are gone now follows the last row, as
    // the start would have numbered it.
    if (!storedSince && before) {
        if (const Result<SessionTable::Numbers> after = SessionTable(database()).lastNumbers(); after) {
            FID = field(FID + after->id - before->id);
            FSessionID = field(FSessionID + after->sessionId - before->sessionId);
        }
    }
    CalculateSums();
}

void SessionStore::keepRunningBlock(const RunningTotals& totals) {
    takeWorkerNews();
    if (totals.sum() == 0)
        return;
    const QDateTime at = now();
    const std::optional<RunningBlockJournal::Durability> durability = m_journals.refreshDue(at);
    if (!durability)
        return;
    // Blocks whose write failed are tried again once a minute.
    if (*durability == RunningBlockJournal::Durability::Synced)
        storeUnstored();
    if (!m_journals.write(runningBlock(at, totals), *durability))
        keepRunningInTable(at, totals);
}

// Without its journal (the user's folder full) a kill would lose the running block: it goes
// into the table at the journal's pace instead. Its row is the block's own, which the
// block's end, or a journal written again once there is room, stores again with larger
// totals (SessionTable::write), never as a second row.
void SessionStore::keepRunningInTable(const QDateTime& at, const RunningTotals& totals) {
    SessionBlock block = runningBlock(at, totals);
    Result<void> written = Error::io(m_files.data() + QStringLiteral(": cannot be opened"));
    if (m_opener.tableAtPath())
        written = SessionTable(database()).write(block);
    if (!written) {
        m_log.logOnce(StoreLog::writingPrefix, m_files.data() + QStringLiteral("#running"),
                      written.error().message + QStringLiteral(": the running block is kept on no disk"));
        return;
    }
    FID = field(block.id);
    FSessionID = field(block.sessionId);
    m_journals.keptInTable(totals.sum());
}

void SessionStore::CalculateSums() {
    const QDate today = now().date();
    const BlockDate date = BlockDate::decode(today);
    SessionTable table(database());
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
    if (Result<void> deleted = SessionTable(database()).deleteAll(); !deleted)
        return deleted;
    // The copy follows at once: the rows it holds are gone on purpose, not to be brought back.
    m_backup.refresh(SessionStoreWorker::Lacking::Dropped);
    FWeekSum = FMonthSum = FWeekIn = FMonthIn = FWeekOut = FMonthOut = 0;
    return {};
}

} // namespace kv
