#pragma once

#include "counter_app/core/monitor/SessionBlockStore.h"

namespace kv::test {

// A session store that stores nothing, for programs that drive the monitoring engine without
// a database (the tick benchmark, the demos); its month's sum is what the caller sets.
class QuietSessionBlockStore final : public SessionBlockStore {
public:
    void WriteSessionBlock(const RunningTotals&) override {}
    void NewSessionBlock(const QDateTime&) override {}
    void CalculateSums() override {}
    qint64 monthSum() const override { return monthTotal; }

    qint64 monthTotal = 0;
};

} // namespace kv::test
