#pragma once

#include "counter_app/core/store/RunningTotals.h"

#include <QDateTime>

namespace kv {

// What the monitoring needs of the session store: ending the running block when the
// monitored interface goes away or the monitored connection changes, and the bytes the
// current month has stored so far. The engine hands over what its counter holds; the
// store never asks for it.
class SessionBlockStore {
public:
    virtual ~SessionBlockStore() = default;

    // Stores the running block with these totals (only a block with traffic).
    virtual void WriteSessionBlock(const RunningTotals& totals) = 0;
    // Starts the next block at `start`.
    virtual void NewSessionBlock(const QDateTime& start) = 0;
    // Recomputes the week and month sums from the stored blocks.
    virtual void CalculateSums() = 0;
    // The bytes stored for the current month (FMonthSum).
    virtual qint64 monthSum() const = 0;
};

} // namespace kv
