#pragma once

#include "counter_app/core/store/SessionBlock.h"
#include "platform/ReplacedFile.h"
#include "platform/Result.h"

#include <QStringList>

#include <optional>

namespace kv {

// A small file outside the table that describes the running block as it stood at its
// last refresh: numbers, start, the moment of the snapshot and the totals. A block is
// written to the table only when it ends, so after a crash or a power loss this is what
// is left of it.
class RunningBlockJournal final {
public:
    explicit RunningBlockJournal(QString path = {})
        : m_file(path) {}

    const QString& path() const { return m_file.path(); }

    // Where a block whose write failed waits for the next attempt, beside the running
    // block's journal and named by the block's start ("running-block-20100102120000000"),
    // so the journal of the next block does not replace it.
    static QString unstoredPath(const QString& runningPath, const QDateTime& blockStart);
    // The blocks waiting beside the running block's journal, oldest first.
    static QStringList unstoredPaths(const QString& runningPath);

    using Durability = platform::ReplacedFile::Durability;
    // Replaces the file in one step (temporary file, renamed over it): a crash leaves the
    // previous snapshot or this one. Takes no memory from the heap, so the tick can refresh
    // it every few seconds.
    Result<void> write(const SessionBlock& block, Durability durability = Durability::Synced) const;
    // nullopt when there is no journal; BadFormat when it is not one. A symbolic link in its
    // place is not followed (AccessDenied).
    Result<std::optional<SessionBlock>> read() const;
    void remove() const;

private:
    platform::ReplacedFile m_file;
};

} // namespace kv
