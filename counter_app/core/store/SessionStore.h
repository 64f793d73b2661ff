#pragma once

#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/store/JournalSlot.h"
#include "counter_app/core/store/RunningBlockJournal.h"
#include "counter_app/core/store/RunningTotals.h"
#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionStoreOptions.h"
#include "counter_app/core/store/SessionStoreWorker.h"
#include "counter_app/core/store/SqliteDatabase.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <cstdint>

namespace kv {

namespace platform {
class KnownFolders;
class Platform;
} // namespace platform

class ErrorLog;

// The counter's history: one row per session block in the table sessions of the SQLite
// file sessions.dat, shared by every user of the machine, with a backup copy refreshed
// after every written row (on the store's own thread, SessionStoreWorker, so the tick
// never waits for it) and a journal of the running block. The data module T_dm owns
// it; the block numbers and the week and month sums are its fields, read and set
// directly by the rest of the module.
//
// Nothing stored is ever deleted here: a file that has to give way (damaged beyond
// repair, replaced by its backup or by a repaired copy) is moved aside under a name with
// the time stamp (another user's, which the sticky folder keeps in place, is copied there
// and takes the new content in place, so that no user's blocks wait for that user), and a
// database held by another instance is waited for, never taken for damage. Only damage that
// SQLite itself reports leads to a repair or a new table; a file that cannot be opened for
// another reason (permissions, a folder in its place, a full disk) stays as it is, and the
// program runs without a table. A block that cannot be written waits in a journal file of
// its own for the next attempt. A table file deleted or replaced while the program runs is
// noticed before the next write, which goes to the file at the path, opened again as at the
// start, with the rows of the old file it lacks.
//
// Every user of the machine may put entries into the database folder: the store never
// follows a symbolic link there, and never changes access to anything it does not own. A
// link or other odd entry at one of its own names is logged once and moved out of the way
// where this user may do that, else left, and the program goes on.
//
// The traffic of a block comes with the call that writes it; what the user must be told
// about the database leaves as databaseAlert, for the data module to put into words.
class SessionStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionStore)

public:
    // What the user is told about the database, each in its own words.
    enum class Alert {
        Damaged,     // the table is damaged and is repaired now
        NotRepaired, // the repair failed: an empty table takes its place
        Unusable,    // the table cannot be opened or a block cannot be written
    };
    Q_ENUM(Alert)

    SessionStore(platform::Platform& platform, ErrorLog& log, OSVersionClass osVersionClass,
                 SessionStoreOptions options = {});
    // A run that ends normally leaves no journal behind.
    ~SessionStore();

    // "<base>/Solwen/Solwen brimlet/db": the machine's common application data, for the 95
    // family the user's application data.
    static QString databaseFolder(const platform::KnownFolders& folders, OSVersionClass osVersionClass);
    // The journals are the user's: instances of several users share one database. Each
    // running instance keeps its own (JournalSlot); this is the first instance's.
    static QString journalPath(const platform::KnownFolders& folders);

    // Opening the store, within the data module's creation: creates the folders and the
    // table on the first start, restores the table from its backup, verifies and repairs
    // it, gives all users access to the files and folders, and writes back the running
    // block that a run which did not end left in the journal, and the blocks whose write
    // failed. The full check of every page follows on the store's thread; damage it finds
    // is repaired on the next tick (UpdateJournal, WriteSessionBlock) as at the start.
    void OpenStore();
    void CreateDatabase();
    // Continues the numbering from the table's last row.
    void ContinueNumbering();
    // The next block, which begins at `start`.
    void NewSessionBlock(const QDateTime& start);
    // Stores the running block with these totals when it has traffic, whatever the link's
    // state, refreshes the backup copy and drops the journal. Does not start a new block.
    // A block whose write fails is kept in a journal file of its own, logged and reported
    // (Alert::Unusable, once until a write succeeds again); what no disk has room for is
    // logged with its bytes.
    void WriteSessionBlock(const RunningTotals& totals);
    void CalculateSums();
    // Keeps the journal of the running block with these totals; called on every tick, it
    // writes every few seconds, so a process that is killed loses no more than that, and
    // puts it on the disk once a minute (a killed process leaves the page cache intact).
    // When the journal cannot be written, the block goes into the table at that pace.
    void UpdateJournal(const RunningTotals& totals);
    // The report page's deletion of every stored block; the sums become 0.
    Result<void> DeleteAllBlocks();
    // Waits for the work of the store's own thread (the start's full verification of the
    // table, the backup copy's refresh) and acts on what it found, as the next tick would.
    // The destructor waits the same way, so a run that ends leaves a complete copy.
    void finishBackgroundWork();

    const SessionFiles& files() const { return m_files; }
    const RunningBlockJournal& journal() const { return m_journal; }
    // Blocks whose write failed and that wait for the next attempt.
    int unstoredCount() const { return static_cast<int>(m_unstored.size()); }
    // The open connection, through which the report page reads the table.
    SqliteDatabase& database() { return m_db; }

    qint32 FSessionBlock = 0;
    qint32 FSessionID = 0;
    qint32 FID = 0;
    QDateTime FBlockStart;
    qint64 FWeekSum = 0;
    qint64 FMonthSum = 0;
    qint64 FWeekIn = 0;
    qint64 FMonthIn = 0;
    qint64 FWeekOut = 0;
    qint64 FMonthOut = 0;

Q_SIGNALS:
    // Sent the moment the store meets the trouble; a failed write only once until a write
    // succeeds again.
    void databaseAlert(kv::SessionStore::Alert alert);

private:
    enum class Health { Sound, Missing, Damaged };

    struct Unstored {
        SessionBlock block;
        QString path; // its journal file; empty when not even that could be written
    };

    // The start verifies the header and the schema itself and leaves the full check of
    // every page to the worker; a repair verifies fully where it stands.
    enum class Check { Full, AfterStart };

    void openUnderTurn(bool firstStart);
    void openExisting(Check check);
    Result<void> examineAndRepair(Check check);
    Result<Health> examine(Check check = Check::Full);
    void takeWorkerNews();
    void repairAfterStart(const Error& found);
    void keepProvisional(Unstored unstored);
    void dropProvisional();
    Result<void> repair();
    // A new, empty session table in the file at path, open in fresh.
    Result<void> openNewTable(SqliteDatabase& fresh, const QString& path) const;
    Result<bool> rebuild();
    bool restoreFromBackup();
    Result<void> putInPlace(ScratchFile& finished);
    Result<void> emptyTableInPlace();
    Result<void> makeRoom(const QString& path);
    bool openMain();
    bool tableAtPath();
    void reopenReplacedTable();
    void configure();
    void clearForeignEntries();
    void holdJournalNames();
    void settleBackup();
    void grantAccess();
    // Each item's trouble once a run: a start that meets it every time says it once.
    void logOnce(const QString& prefix, const QString& item, const QString& message);
    void collectJournals();
    bool storeUnstored();
    void keepUnstored(const SessionBlock& block);
    void reportWriteFailure(const Error& error);
    void keepRunningInTable(const QDateTime& at, const RunningTotals& totals);
    void refreshBackup();

    SessionBlock runningBlock(const QDateTime& now, const RunningTotals& totals) const;
    QDateTime now() const;
    QString stamp() const;

    platform::Platform& m_platform;
    ErrorLog& m_log;
    const SessionStoreOptions m_options;
    const bool m_shareWithAllUsers;

    SessionFiles m_files;
    JournalSlot m_slot;
    RunningBlockJournal m_journal;
    SqliteDatabase m_db;
    // The connection to a table file that was deleted or replaced while the program ran,
    // while the table at the path is opened again: the rows it has that the backup lacks
    // are taken over should the backup have to take its place. Whatever takes its place,
    // the rows it lacks are carried over afterwards from a copy taken before (KeptRows).
    SqliteDatabase* m_givingWay = nullptr;
    QSet<QString> m_logged; // items already logged in this run

    // Within one opening: the damage alert is sent once, the backup restored once.
    bool m_damageAlerted = false;
    bool m_restoreTried = false;

    QDateTime m_lastJournal;     // the last refresh, for the every-few-seconds rule
    QDateTime m_lastJournalSync; // the last one put on the disk, for the once-a-minute rule
    bool m_journalOwned = false; // the journal holds this run's block
    bool m_journalFailureLogged = false;
    qint64 m_runningKept = 0;            // the running block's bytes that its journal or its row keep
    QList<Unstored> m_unstored;          // oldest first
    bool m_writeFailureReported = false; // since the last write that succeeded

    // Until the worker's verdict on the table: the blocks stored since the start, with the
    // journal files that keep them until then, to be stored again should the table give way
    // to its backup or a repaired copy.
    bool m_verificationPending = false;
    QList<Unstored> m_provisional;

    SessionStoreWorker m_worker; // last: its thread ends before the rest goes
};

} // namespace kv
