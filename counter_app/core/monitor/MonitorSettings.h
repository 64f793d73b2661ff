#pragma once

#include "counter_app/core/text/CounterLanguage.h"

#include <QtGlobal>

namespace kv {

// The counter's settings, kept once: the monitoring engine holds them and reads them on
// every tick, the data module loads and saves them and the settings page's handlers
// change them there. Where each is stored, with its default and range, is the settings
// table's (settings/SettingsTable.cpp). Fields in the data module's order. The monitored
// connection's name is not among them, because it changes only through
// MonitorEngine::SetMonitorConnection, nor the highest bit rate, which the monitoring raises
// itself (MonitorEngine::FMaxBPS).
struct MonitorSettings {
    enum ConnectionType { Lan = 0, DialUp = 1 };

    quint8 FSummaryType = 0; // summary line: 0 highest rate, 1 rate, 2 month, 3 week, 4 volume left
    quint8 FMonitorConnectionType = Lan;
    quint8 FLanguage = quint8(CounterLanguage::German); // as the registry stores it
    bool FExtendedStatuswindow = true;                  // the status window, not the status popup, shows the status
    bool FTransparency = false;
    quint8 FTransparencyLevel = 200; // the status window's opacity
    bool FAutoviewStatuswindow = false;
    qint32 FAutoviewStatuswindowTime = 15; // minutes
    bool FStatuswindowVisible = true;      // show the status window at start
    bool FAlertOnline = false;
    qint32 FAlertOnlinetime = 0; // minutes
    bool FAlertLimit = false;
    qint64 FAlertLimitVolume = 0; // MB of 1,048,576 bytes
    bool FAutostart = true;
    bool FDownloadMonth = false;     // the monthly allowance is in use
    qint64 FDownloadMonthVolume = 0; // MB

    friend bool operator==(const MonitorSettings&, const MonitorSettings&) = default;
};

} // namespace kv
