#pragma once

#include "counter_app/core/store/RunningBlockJournal.h"
#include "counter_app/core/store/SessionBlock.h"
#include "counter_app/core/store/SessionFiles.h"
#include "counter_app/core/store/SessionStoreOptions.h"
#include "counter_app/core/store/SqliteDatabase.h"

#include <QDateTime>

#include <cstdint>

namespace kv {

namespace platform {
class KnownFolders;
class Platform;
} // namespace platform

class ErrorLog;
class SessionStoreHost;

// The counter's history: one row per session block in the table sessions of the SQLite
// file sessions.dat, shared by every user of the machine, with a backup copy refreshed
// after every written row and a journal of the running block. The data module T_dm owns
// it; the block numbers and the week and month sums are its fields, read and set
// directly by the rest of the module.
//
// Nothing stored is ever deleted here: a file that has to give way (damaged beyond
// repair, replaced by its backup or by a repaired copy) is moved aside under a name with
// the time stamp, and a database held by another instance is waited for, never taken for
// damage. Only damage that SQLite itself reports leads to a repair or a new table; a file
// that cannot be opened for another reason (permissions, a folder in its place, a full
// disk) stays as it is, and the program runs without a table. A block that cannot be
// written waits in a journal file of its own for the next attempt.
class SessionStore final {
    Q_DISABLE_COPY_MOVE(SessionStore)

public:
    SessionStore(platform::Platform& platform, SessionStoreHost& host, ErrorLog& log, std::uint8_t osVersionClass,
                 SessionStoreOptions options = {});
    // A run that ends normally leaves no journal behind.
    ~SessionStore();

    // "<base>/Solwen/Solwen brimlet/db": the machine's common application data, for the 95
    // family the user's application data.
    static QString databaseFolder(const platform::KnownFolders& folders, std::uint8_t osVersionClass);
    // The journal is the user's: instances of several users share one database.
    static QString journalPath(const platform::KnownFolders& folders);

    // Opening the store, within the data module's creation: creates the folders and the
    // table on the first start, restores the table from its backup, verifies and repairs
    // it, gives all users access to the files and folders, and writes back the running
    // block that a run which did not end left in the journal, and the blocks whose write
    // failed.
    void OpenStore();
    void CreateDatabase();
    // Continues the numbering from the table's last row.
    void ContinueNumbering();
    void NewSessionBlock();
    // Stores the running block when it has traffic, whatever the link's state, refreshes
    // the backup copy and drops the journal. Does not start a new block. A block whose
    // write fails is kept in a journal file of its own, logged and reported with IDS_3.
    void WriteSessionBlock();
    void CalculateSums();
    // Keeps the journal of the running block; called on every tick, it writes at most
    // once a minute.
    void UpdateJournal();
    // The report page's deletion of every stored block; the sums become 0.
    Result<void> DeleteAllBlocks();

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

private:
    enum class Health { Sound, Missing, Damaged };

    struct Unstored {
        SessionBlock block;
        QString path; // its journal file; empty when not even that could be written
    };

    void openExisting();
    Result<void> examineAndRepair();
    Result<Health> examine();
    Result<void> repair();
    Result<bool> rebuild();
    bool restoreFromBackup();
    Result<void> makeRoom(const QString& path);
    bool openMain();
    void configure();
    void grantAccess();
    void collectJournals();
    bool storeUnstored();
    void keepUnstored(const SessionBlock& block);
    void reportWriteFailure(const Error& error);
    void refreshBackup();

    SessionBlock runningBlock(const QDateTime& now, qint64 in, qint64 out) const;
    QDateTime now() const;
    QString stamp() const;
    void sendAlert(const char* id);

    platform::Platform& m_platform;
    SessionStoreHost& m_host;
    ErrorLog& m_log;
    const SessionStoreOptions m_options;
    const bool m_shareWithAllUsers;

    SessionFiles m_files;
    RunningBlockJournal m_journal;
    SqliteDatabase m_db;

    // Within one opening: the damage alert is sent once, the backup restored once.
    bool m_damageAlerted = false;
    bool m_restoreTried = false;

    QDateTime m_lastJournal;     // the last refresh, for the once-a-minute rule
    bool m_journalOwned = false; // the journal holds this run's block
    bool m_journalFailureLogged = false;
    QList<Unstored> m_unstored;          // oldest first
    bool m_writeFailureReported = false; // since the last write that succeeded
};

} // namespace kv
