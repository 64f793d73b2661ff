#pragma once

#include "counter_app/core/monitor/MonitorSettings.h"

#include <QString>

// The machine-wide MonitorConnectionType as stored: 0 a LAN adapter, 1 a dial-up entry. Any
// other value (only a hand edit leaves one) monitors nothing all session, so the monitored
// connection counts as not configured, and the error log says why. The value itself stays as
// it is stored until someone chooses a connection.
namespace kv::StoredConnectionType {

inline bool known(quint32 stored) {
    return stored == MonitorSettings::Lan || stored == MonitorSettings::DialUp;
}

inline QString notConfiguredMessage(quint32 stored) {
    return QStringLiteral("MonitorConnectionType %1 is neither 0 (LAN) nor 1 (dial-up): the monitored connection "
                          "counts as not configured")
        .arg(stored);
}

} // namespace kv::StoredConnectionType
