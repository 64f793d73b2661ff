#pragma once

#include "counter_app/core/Readouts.h"

#include <QString>

namespace kv {

// The options window T_options as the data module drives it: the volume page's read-outs
// and the label of the monitored connection. Its settings controls are SettingsControls.
class OptionsWindowView {
public:
    virtual ~OptionsWindowView() = default;

    virtual void showVolumePage(const VolumePageReadouts& readouts) = 0;
    virtual void SetDisplaysActive(bool on, bool alarm) = 0;
    // lblInterface of the settings page (T_dm.ShowInterfaceName).
    virtual void setInterfaceName(const QString& text) = 0;
    virtual bool isShowing() const = 0;
};

} // namespace kv
