#pragma once

#include "counter_app/core/store/JournalSlot.h"
#include "counter_app/core/store/RunningBlockJournal.h"

#include <QDateTime>

#include <optional>

namespace kv {

class StoreLog;

// The journals of this instance, in the user's folder: the running block's, refreshed at
// the tick's pace, and the files of their own in which blocks wait to be stored.
class JournalKeeper final {
    Q_DISABLE_COPY_MOVE(JournalKeeper)

public:
    // `folder`: the user's folder of the program, where the journals are.
    JournalKeeper(const QString& folder, StoreLog& log);

    const RunningBlockJournal& journal() const { return m_journal; }
    // The journals that instances of this user which have ended left (JournalSlot).
    QStringList adoptEnded() const { return m_slot.adoptEnded(); }

    // Whether the running block's journal is due for a refresh at `at`, and how: every few
    // seconds, so a process that is killed loses no more than that, and put on the disk once
    // a minute (a killed process leaves the page cache intact). A refresh due is taken as done.
    std::optional<RunningBlockJournal::Durability> refreshDue(const QDateTime& at);
    // The running block's journal refreshed; false when it cannot be written (logged once).
    bool write(const SessionBlock& block, RunningBlockJournal::Durability durability);
    // The running block's bytes are kept by its row in the table instead of its journal.
    void keptInTable(qint64 bytes) { m_runningKept = bytes; }
    // A new block runs: its journal keeps nothing yet.
    void newBlock() { m_runningKept = 0; }
    // The running block is in the table: its journal goes.
    void blockStored();
    // A run that ends normally leaves no journal of its own behind.
    void removeOwned() const;

    // A block whose write failed, in a file of its own beside the running block's journal;
    // gives its path, empty when not even that could be written.
    QString keepUnstored(const SessionBlock& block);
    // A block that was stored, in a file of its own until the table is known to keep it;
    // gives its path, empty when it could not be written.
    QString keepAside(const SessionBlock& block) const;

private:
    StoreLog& m_log;
    JournalSlot m_slot;
    RunningBlockJournal m_journal;
    QDateTime m_lastJournal;     // the last refresh, for the every-few-seconds rule
    QDateTime m_lastJournalSync; // the last one put on the disk, for the once-a-minute rule
    bool m_journalOwned = false; // the journal holds this run's block
    bool m_journalFailureLogged = false;
    qint64 m_runningKept = 0; // the running block's bytes that its journal or its row keep
};

} // namespace kv
