#pragma once

#include <QString>

namespace kv {

// What the monitoring needs of the data module around it: the read-outs of the status and
// options windows, the tray hint, and the module's texts in the active language.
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

    virtual bool statusWindowVisible() const = 0;
    // The header of every alert the module sends (AlertHeader).
    virtual QString alertHeader() const = 0;
    // A byte count as the alerts write it ("120.30 MByte").
    virtual QString FormatBytesAlert(qint64 bytes) const = 0;
    // A message of the data module by its identifier ("IDS_55"), in the active language.
    virtual QString message(const char* id) const = 0;
};

} // namespace kv
