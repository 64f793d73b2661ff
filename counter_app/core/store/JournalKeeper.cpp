#include "counter_app/core/store/JournalKeeper.h"

#include "counter_app/core/store/StoreLog.h"
#include "platform/FolderEntry.h"

#include <algorithm>

namespace kv {

namespace {
// The journal is refreshed every third tick: a process killed at any moment loses at most
// the traffic of those three seconds. A refresh is due half a tick early, so a tick that
// comes a little before its second still writes.
constexpr qint64 journalIntervalMs = 3 * 1000;
constexpr qint64 tickSlackMs = 500;
constexpr qint64 journalSyncIntervalMs = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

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

JournalKeeper::JournalKeeper(const QString& folder, StoreLog& log)
    : m_log(log)
    , m_slot(folder)
    , m_journal(m_slot.runningPath()) {
}

std::optional<RunningBlockJournal::Durability> JournalKeeper::refreshDue(const QDateTime& at) {
    if (!due(m_lastJournal, at, journalIntervalMs - tickSlackMs))
        return std::nullopt;
    m_lastJournal = at;
    const bool toDisk = due(m_lastJournalSync, at, journalSyncIntervalMs - tickSlackMs);
    if (toDisk)
        m_lastJournalSync = at;
    return toDisk ? RunningBlockJournal::Durability::Synced : RunningBlockJournal::Durability::Cached;
}

bool JournalKeeper::write(const SessionBlock& block, RunningBlockJournal::Durability durability) {
    if (Result<void> written = m_journal.write(block, durability); !written) {
        if (!m_journalFailureLogged)
            m_log.LogError(StoreLog::writingPrefix + written.error().message);
        m_journalFailureLogged = true;
        return false;
    }
    m_journalOwned = true;
    m_runningKept = std::max(m_runningKept, block.sumBytes());
    return true;
}

void JournalKeeper::blockStored() {
    m_journal.remove();
    m_journalOwned = false;
    m_runningKept = 0;
}

void JournalKeeper::removeOwned() const {
    if (m_journalOwned)
        m_journal.remove();
}

QString JournalKeeper::keepUnstored(const SessionBlock& block) {
    // The block as it stands now, which is more than the journal's last snapshot, in a file
    // of its own that the next block's journal does not replace.
    QString path = RunningBlockJournal::unstoredPath(m_journal.path(), block.start);
    if (Result<void> saved = RunningBlockJournal(path).write(block); saved) {
        if (m_journalOwned)
            m_journal.remove();
    } else {
        // No room for it: the last snapshot is what is left, kept under the same name. The
        // rest waits here for the next attempt, and is lost should the program end first.
        if (!m_journalOwned || !platform::renameToFreeName(m_journal.path(), path).valueOr(false))
            path.clear();
        const qint64 lost = block.sumBytes() - m_runningKept;
        m_log.LogError(StoreLog::writingPrefix + saved.error().message +
                       QStringLiteral("; %1 bytes of the session block begun %2 are kept on no disk")
                           .arg(lost)
                           .arg(block.blockdateText()));
    }
    m_journalOwned = false;
    m_runningKept = 0;
    return path;
}

QString JournalKeeper::keepAside(const SessionBlock& block) const {
    const QString path = RunningBlockJournal::unstoredPath(m_journal.path(), block.start);
    if (RunningBlockJournal(path).write(block))
        return path;
    return {};
}

} // namespace kv
