#pragma once

#include "counter_app/core/outputs/Readouts.h"

#include <QPoint>
#include <QString>

namespace kv {

// The status window T_counter as the data module drives it.
class StatusWindowView {
public:
    virtual ~StatusWindowView() = default;

    virtual void showReadouts(const StatusReadouts& readouts) = 0;
    virtual void SetSummaryText(const QString& text) = 0;
    // The offline state of the read-outs; alarm is the picture to show (on && AlertsActive).
    virtual void SetDisplaysActive(bool on, bool alarm) = 0;
    virtual void ShowTemporarily() = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual bool isShowing() const = 0;
    // Whether the window has shown at all since the program started. Until the start shows
    // it (when it was showing last time) it is hidden only because nothing showed it yet.
    virtual bool hasBeenShown() const = 0;

    // Placement and translucency, saved and restored by the settings.
    virtual QPoint position() const = 0;
    virtual void setPosition(const QPoint& topLeft) = 0;
    virtual int width() const = 0;
    // Width of the work area of the screen the window is on (for its default place).
    virtual int workAreaWidth() const = 0;
    virtual void setTranslucency(bool alphaBlend, int alpha) = 0;
};

} // namespace kv
