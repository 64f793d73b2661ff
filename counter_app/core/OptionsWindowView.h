#pragma once

#include "counter_app/core/outputs/Readouts.h"

#include <QString>

namespace kv {

class ByteFormatter;
class SessionStore;

// The options window T_options as the data module drives it: the volume page's read-outs,
// the label of the monitored connection and the report page. Its settings controls are
// SettingsControls.
class OptionsWindowView {
public:
    virtual ~OptionsWindowView() = default;

    virtual void showVolumePage(const VolumePageReadouts& readouts) = 0;
    virtual void SetDisplaysActive(bool on, bool alarm) = 0;
    // lblInterface of the settings page (T_dm.ShowInterfaceName).
    virtual void setInterfaceName(const QString& text) = 0;
    virtual bool isShowing() const = 0;
    // The report page over the stored blocks: given the open store at the end of the module's
    // creation, and told again after every attempt to store the running block, so that it
    // shows what the table holds, its volumes written by `bytes`. A window without a report
    // page has nothing to do.
    virtual void showStoredSessions(SessionStore& store, const ByteFormatter& bytes) {
        Q_UNUSED(store)
        Q_UNUSED(bytes)
    }
};

} // namespace kv
