#pragma once

#include "counter_app/core/store/SessionStoreOptions.h"
#include "counter_app/core/store/SharedFolderEntries.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/TablePlacement.h"
#include "platform/Result.h"

#include <QObject>

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class BackupKeeper;
class SessionFiles;
class SessionStoreWorker;
class StoreLog;

// The connection to the session table and what brings it about: the opening at the start,
// again after the full check found damage and when the file was deleted or replaced while
// the program ran; the restoration from the backup, the repair, a new table in place of one
// beyond repair; and the group's access to what it made. Instances that open together take
// turns.
//
// Only damage that SQLite itself reports leads to a repair or a new table; a file that
// cannot be opened for another reason stays as it is, and the connection stays closed. A
// database held by another instance is waited for, never taken for damage.
class TableOpener final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableOpener)

public:
    TableOpener(const SessionFiles& files, platform::Platform& platform, bool shareWithAllUsers,
                SessionStoreOptions options, StoreLog& log, BackupKeeper& backup, SessionStoreWorker& worker);

    // The opening at the start: the folders made on the first start, someone else's entries
    // at the store's names moved aside, and the table opened, restored or made under the turn.
    void open();
    // A new, empty table, what stands at its place or its backup's kept aside.
    void createTable();
    // Whether the connection is to the table file at the path, opened again as at the start
    // when that file was deleted or replaced since: a row written into a file that is no
    // longer there is lost with it.
    bool tableAtPath();
    // The start's own path once more, now with the full check where it stands, as if the
    // start had found what the check after the start found.
    void reopenFullyChecked();

    // The start leaves the full check of every page to the worker: until its verdict.
    bool verificationPending() const { return m_verificationPending; }
    void verdictTaken() { m_verificationPending = false; }

    SqliteDatabase& database() { return m_db; }

Q_SIGNALS:
    // The table is damaged and is repaired now; once within one opening.
    void damaged();
    // The repair failed: an empty table takes its place.
    void notRepaired();
    // The table cannot be opened. Without a table (`withoutTable`) the blocks that cannot be
    // written are no news.
    void unusable(bool withoutTable);

private:
    enum class Health { Sound, Missing, Damaged };

    // The start verifies the header and the schema itself and leaves the full check of
    // every page to the worker; a repair verifies fully where it stands.
    enum class Check { Full, AfterStart };

    void openUnderTurn(bool firstStart);
    void openExisting(Check check);
    Result<void> examineAndRepair(Check check);
    Result<Health> examine(Check check = Check::Full);
    Result<void> repair();
    Result<bool> rebuild();
    bool restoreFromBackup();
    bool openMain();
    void reopenReplacedTable();
    void configure();

    const SessionFiles& m_files;
    platform::Platform& m_platform;
    const bool m_shareWithAllUsers;
    const SessionStoreOptions m_options;
    StoreLog& m_log;
    BackupKeeper& m_backup;
    SessionStoreWorker& m_worker;
    SharedFolderEntries m_folderEntries;
    TablePlacement m_placement;

    SqliteDatabase m_db;
    // The connection to a table file that was deleted or replaced while the program ran,
    // while the table at the path is opened again: the rows it has that the backup lacks
    // are taken over should the backup have to take its place. Whatever takes its place,
    // the rows it lacks are carried over afterwards from a copy taken before (KeptRows).
    SqliteDatabase* m_givingWay = nullptr;

    // Within one opening: the damage alert is sent once, the backup restored once.
    bool m_damageAlerted = false;
    bool m_restoreTried = false;
    bool m_verificationPending = false;
};

} // namespace kv
