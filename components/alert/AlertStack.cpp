/*
 * Keeps one process-wide list of alerts and lays them out in columns from the bottom right of the
 * primary screen's available area. add puts an alert at the end of the list, and both add and
 * remove re-run the layout.
 */
#include "components/alert/AlertStack.h"

#include "components/alert/DesktopAlert.h"

#include <QGuiApplication>
#include <QScreen>

namespace kv {

namespace {
// Space between stacked alerts, so each reads as a window of its own.
constexpr int gap = 4;
} // namespace

AlertStack& AlertStack::instance() {
    static AlertStack stack;
    return stack;
}

QRect AlertStack::workArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void AlertStack::add(DesktopAlert* alert) {
    m_alerts.removeAll(alert);
    m_alerts.append(alert);
    arrange();
}

void AlertStack::remove(DesktopAlert* alert) {
    if (m_alerts.removeAll(alert) > 0)
        arrange();
}

void AlertStack::arrange() {
    // Destroyed alerts have turned to null and are dropped first. With a bottom of 767 and a
    // height of 76, the first alert sits at y 692 and the next ends at 687. A column always takes
    // its first alert, even one taller than the area.
    m_alerts.removeAll(nullptr);
    const QRect area = workArea();
    int right = area.right();
    int bottom = area.bottom();
    int columnWidth = 0;
    for (const QPointer<DesktopAlert>& alert : std::as_const(m_alerts)) {
        const QSize size = alert->alertSize();
        // A full column continues to the left of it.
        if (bottom - size.height() + 1 < area.top() && bottom != area.bottom()) {
            right -= columnWidth;
            bottom = area.bottom();
            columnWidth = 0;
        }
        alert->move(right - size.width() + 1, bottom - size.height() + 1);
        bottom -= size.height() + gap;
        columnWidth = std::max(columnWidth, size.width());
    }
}

} // namespace kv
