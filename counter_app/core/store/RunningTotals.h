#pragma once

#include <QtGlobal>

namespace kv {

// What the running block has counted so far: the totals of the counter the monitoring
// keeps for it, also while its link is down. The monitoring hands them to the store
// whenever a block or its journal is written.
struct RunningTotals {
    qint64 in = 0;
    qint64 out = 0;

    qint64 sum() const { return in + out; }
};

} // namespace kv
