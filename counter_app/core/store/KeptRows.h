#pragma once

#include "counter_app/core/store/ScratchFile.h"
#include "platform/Result.h"

#include <memory>

namespace kv {

class SessionFiles;
class SqliteDatabase;

// The rows of a table file that was deleted or replaced while the program ran, as its
// still open connection reads them: copied into a scratch file before that connection
// closes (the file in its place is opened only once it has gone, since both would use the
// name of the log's index), and carried into the table at the path afterwards, however that
// table came about: a sound older copy put in its place, the backup restored, a new table.
class KeptRows final {
    Q_DISABLE_COPY_MOVE(KeptRows)

public:
    KeptRows(SqliteDatabase& gone, const SessionFiles& files, int busyTimeoutMs);
    ~KeptRows();

    // Why no copy could be taken (a full disk); nothing then to carry.
    const Result<void>& taken() const { return m_taken; }
    // The rows the table lacks go into it (CarriedRows); gives how many.
    Result<qint64> carryInto(SqliteDatabase& table);

private:
    std::unique_ptr<ScratchFile> m_copy;
    const int m_busyTimeoutMs;
    Result<void> m_taken;
};

} // namespace kv
