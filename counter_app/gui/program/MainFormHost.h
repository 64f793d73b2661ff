#pragma once

#include "counter_app/gui/options/OptionsPage.h"

#include <QString>

namespace kv {

// What the hidden main form asks of the data module and the options window: the quit and
// the end of the session store the running block and the settings, the tray menu opens the
// status display or the options window on a page, and the start of the monitoring reads
// the settings that decide what it shows.
class MainFormHost {
public:
    virtual ~MainFormHost() = default;

    // T_dm.IsConnected, WriteSessionBlock, NewSessionBlock, SaveSettings, ShowStatusPopup.
    virtual bool IsConnected() const = 0;
    virtual void WriteSessionBlock() = 0;
    virtual void NewSessionBlock() = 0;
    virtual void SaveSettings() = 0;
    virtual void ShowStatusPopup() = 0;

    // FMonitorConnectionName, FExtendedStatuswindow and FStatuswindowVisible.
    virtual QString monitorConnectionName() const = 0;
    virtual bool extendedStatuswindow() const = 0;
    virtual bool statuswindowVisible() const = 0;

    // T_options.ChangeConnection: the user chooses the connection to monitor.
    virtual void ChangeConnection() = 0;
    // Switches the main timer on and runs its first tick at once.
    virtual void startMainTimer() = 0;
    // The options window on a page, shown.
    virtual void showOptionsPage(OptionsPage page) = 0;
};

} // namespace kv
