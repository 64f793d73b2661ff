#pragma once

#include "counter_app/core/monitor/MonitorHost.h"

namespace kv::test {

// The data module around the monitoring engine with no windows to update: the engine's own
// work alone.
class QuietMonitorHost final : public MonitorHost {
public:
    void UpdateTrayHint() override {}
    void UpdateCounterDisplay() override {}
    void UpdateSummaryText() override {}
    void UpdateOptionsDisplay() override {}
    void SetDisplaysActive(bool) override {}
    void ShowInterfaceName() override {}
    bool statusWindowVisible() const override { return false; }
};

} // namespace kv::test
