#pragma once

#include "counter_app/core/monitor/MonitorSettings.h"

#include <QString>

namespace kv {

// Everything the registry keeps for the counter, in the program's own types: the
// monitoring's settings, and the values that live elsewhere while the program runs (the
// monitored connection and the highest bit rate in the engine, the status window's place
// in the window itself). The settings table fills it on load and reads it on save. The
// connection type is kept as stored, with all its 32 bits, until the load has checked it
// (StoredConnectionType).
struct StoredSettings : MonitorSettings {
    QString monitorConnectionName;
    quint32 connectionType = Lan;
    quint32 maxBps = 1;
    qint32 statusLeft = 0; // the status window's top left corner, in pixels
    qint32 statusTop = 1;
};

} // namespace kv
