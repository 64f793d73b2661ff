#pragma once

#include <QtGlobal>

namespace kv {

// What the monitoring needs of the session store: ending the running block when the
// monitored interface goes away or the monitored connection changes, and the bytes the
// current month has stored so far.
class SessionBlockStore {
public:
    virtual ~SessionBlockStore() = default;

    // Stores the running block (only while connected, and only a block with traffic).
    virtual void WriteSessionBlock() = 0;
    // Starts the next block; resets the current counter while connected.
    virtual void NewSessionBlock() = 0;
    // Recomputes the week and month sums from the stored blocks.
    virtual void CalculateSums() = 0;
    // The bytes stored for the current month (FMonthSum).
    virtual qint64 monthSum() const = 0;
};

} // namespace kv
