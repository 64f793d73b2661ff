#pragma once

#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/store/BackupKeeper.h"
#include "counter_app/core/store/JournalKeeper.h"
#include "counter_app/core/store/RunningBlockJournal.h"
#include "counter_app/core/store/RunningTotals.h"
#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionStoreOptions.h"
#include "counter_app/core/store/SessionStoreWorker.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/StoreLog.h"
#include "counter_app/core/store/TableOpener.h"

#include <QDateTime>
#include <QObject>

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
// The store numbers and writes the blocks and keeps those that wait; the connection and
// its opening and repair are TableOpener's, the backup copy BackupKeeper's, the journals
// JournalKeeper's.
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
    // is repaired on the next tick (keepRunningBlock, WriteSessionBlock) as at the start.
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
    void keepRunningBlock(const RunningTotals& totals);
    // The report page's deletion of every stored block; the sums become 0.
    Result<void> DeleteAllBlocks();
    // Waits for the work of the store's own thread (the start's full verification of the
    // table, the backup copy's refresh) and acts on what it found, as the next tick would.
    // The destructor waits the same way, so a run that ends leaves a complete copy.
    void finishBackgroundWork();

    const SessionFiles& files() const { return m_files; }
    const RunningBlockJournal& journal() const { return m_journals.journal(); }
    // Blocks whose write failed and that wait for the next attempt.
    int unstoredCount() const { return static_cast<int>(m_unstored.size()); }
    // The open connection, through which the report page reads the table.
    SqliteDatabase& database() { return m_opener.database(); }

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
    struct Unstored {
        SessionBlock block;
        QString path; // its journal file; empty when not even that could be written
    };

    void takeWorkerNews();
    void repairAfterStart(const Error& found);
    void keepProvisional(Unstored unstored);
    void dropProvisional();
    void collectJournals();
    bool storeUnstored();
    void keepUnstored(const SessionBlock& block);
    void reportWriteFailure(const Error& error);
    void keepRunningInTable(const QDateTime& at, const RunningTotals& totals);

    SessionBlock runningBlock(const QDateTime& now, const RunningTotals& totals) const;
    QDateTime now() const;

    platform::Platform& m_platform;
    StoreLog m_log;
    const bool m_shareWithAllUsers;

    SessionFiles m_files;
    JournalKeeper m_journals;
    BackupKeeper m_backup;
    TableOpener m_opener;

    QList<Unstored> m_unstored;          // oldest first
    bool m_writeFailureReported = false; // since the last write that succeeded

    // Until the worker's verdict on the table: the blocks stored since the start, with the
    // journal files that keep them until then, to be stored again should the table give way
    // to its backup or a repaired copy.
    QList<Unstored> m_provisional;

    SessionStoreWorker m_worker; // last: its thread ends before the rest goes
};

} // namespace kv
