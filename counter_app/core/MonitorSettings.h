#pragma once

#include <QtGlobal>

namespace kv {

// The settings the monitoring reads. The settings load fills them; the monitored
// connection's name is not among them, because it changes only through
// MonitorEngine::SetMonitorConnection.
struct MonitorSettings {
    enum ConnectionType { Lan = 0, DialUp = 1 };

    int FMonitorConnectionType = Lan;
    bool FAlertOnline = false;
    int FAlertOnlinetime = 0; // minutes
    bool FAlertLimit = false;
    qint64 FAlertLimitVolume = 0;    // MB of 1,048,576 bytes
    qint64 FDownloadMonthVolume = 0; // MB
};

} // namespace kv
