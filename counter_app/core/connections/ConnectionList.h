#pragma once

#include "components/osversion/OSVersionClass.h"
#include "components/osversion/WindowsVersionClass.h"
#include "counter_app/core/connections/TConnectionEntry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class ErrorLog;
class InterfaceLabel;

// The connections the user can choose from, as the data module keeps them: LAN adapters
// first, in the order the system lists them, then the dial-up phonebook entries. Built at
// start and rebuilt only when the user asks the choice dialog to refresh.
class ConnectionList final {
    Q_DISABLE_COPY_MOVE(ConnectionList)

public:
    enum Mode : quint8 { LanOnly = 0, DialUpOnly = 1, LanAndDialUp = 3 };

    // osVersionClass picks where LAN adapters come from (the 95 family's adapter list or the
    // adapter reader); windowsVersionClass is the reader's. Both are the running system's.
    ConnectionList(const platform::Platform& platform, ErrorLog& log, OSVersionClass osVersionClass,
                   WindowsVersionClass windowsVersionClass);
    ~ConnectionList();

    // Rebuilds FConnectionEntries. Any mode other than the three above only empties it.
    // A failure ends the LAN or the dial-up step and is logged, never shown.
    void GetConnectionsList(quint8 mode);

    // The name of the monitored connection as the user knows it: a dial-up entry's name as
    // it is, a LAN adapter's connection name found by its description. A LAN adapter no
    // longer listed leaves the label as it is.
    void ShowInterfaceName(const QString& monitorConnectionName, int monitorConnectionType,
                           InterfaceLabel& label) const;

    // The descriptions of the LAN adapters that a stored connection name fits: the adapters
    // it is the description of, and for the model name alone, as earlier versions stored it,
    // every adapter of that model (their descriptions now add the interface name).
    QStringList adaptersFitting(const QString& monitorConnectionName) const;

    std::vector<std::unique_ptr<TConnectionEntry>> FConnectionEntries;

private:
    void addLanEntriesNt();
    void addLanEntries95();
    void addDialUpEntries();

    const platform::Platform& m_platform;
    ErrorLog& m_log;
    OSVersionClass m_osVersionClass;
    WindowsVersionClass m_windowsVersionClass;
};

} // namespace kv
