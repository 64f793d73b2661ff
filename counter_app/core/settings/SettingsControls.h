#pragma once

#include "counter_app/core/settings/SettingsRanges.h"

#include <QString>

namespace kv {

// The settings page's controls. Setting a control works as a user's change would: when a
// check box's state, a spin edit's value or the track bar's position changes, the page's
// handler for it runs (SettingsHandlers), clamped to the control's range first. Text put
// into the two number edits runs no handler, nor does the language selection. The settings
// load fills the controls while the handlers are quiet (SettingsHandlers::QuietScope), so a
// loaded value is not stored a second time.
class SettingsControls {
public:
    virtual ~SettingsControls() = default;

    virtual void setMonthLimitChecked(bool checked) = 0; // chboxMonthLimit
    virtual void setMonthLimitEnabled(bool enabled) = 0;
    virtual void setMonthLimitText(const QString& text) = 0; // editMonthLimit
    virtual void setMonthLimitEditEnabled(bool enabled) = 0;
    virtual void setAlertLimitChecked(bool checked) = 0;     // chboxAlertLimit
    virtual void setAlertLimitText(const QString& text) = 0; // editAlertLimitVolume
    // chboxAlertLimit and editAlertLimitVolume together.
    virtual void setAlertLimitEnabled(bool enabled) = 0;
    virtual void setAutoStartChecked(bool checked) = 0; // chboxAutoStart
    virtual void setAutoStartEnabled(bool enabled) = 0;
    virtual void setLanguageIndex(int index) = 0;            // cboxLanguage, no handler
    virtual void setExtendedStatusChecked(bool checked) = 0; // chboxExtendedStatus
    // chboxTransparency and trackbarTransparency together.
    virtual void setTransparencyEnabled(bool enabled) = 0;
    virtual void setTransparencyChecked(bool checked) = 0;
    virtual void setTransparencyLevel(int position) = 0;      // trackbarTransparency
    virtual void setAutoViewTime(int minutes) = 0;            // editAutoViewTime
    virtual void setAutoViewChecked(bool checked) = 0;        // chboxAutoView
    virtual void setAlertOnlineChecked(bool checked) = 0;     // chboxAlertOnline
    virtual void setAlertOnlineTime(int minutes) = 0;         // editAlertOnlineTime
    virtual void setInterfaceChangeEnabled(bool enabled) = 0; // btnChangeInterface
};

} // namespace kv
