#pragma once

namespace kv {

// The views the monitoring keeps up to date: the read-outs of the status and options
// windows, the tray hint and the label of the monitored interface. The engine tells them
// when to refresh; the texts they show are the data module's.
class MonitorHost {
public:
    virtual ~MonitorHost() = default;

    virtual void UpdateTrayHint() = 0;
    virtual void UpdateCounterDisplay() = 0;
    virtual void UpdateSummaryText() = 0;
    virtual void UpdateOptionsDisplay() = 0;
    // Switches the read-outs of both windows on, or to their offline state.
    virtual void SetDisplaysActive(bool on) = 0;
    // Refreshes the options window's label of the monitored interface.
    virtual void ShowInterfaceName() = 0;
    // An alert is drawn fully opaque while the status window shows, so it stands out.
    virtual bool statusWindowVisible() const = 0;
};

} // namespace kv
