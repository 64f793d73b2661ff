#pragma once

#include <QList>
#include <QPointer>
#include <QRect>

namespace kv {

class DesktopAlert;

// Places the alerts of this program in the bottom right corner of the screen's work
// area, each new one above the others, so they never cover each other. When one goes,
// the ones above it move down; one that the user has dragged away keeps its place.
class AlertStack final {
public:
    static AlertStack& instance();

    void add(DesktopAlert* alert);
    void remove(DesktopAlert* alert);
    const QList<QPointer<DesktopAlert>>& alerts() const { return m_alerts; }

    static QRect workArea();

private:
    void arrange();

    QList<QPointer<DesktopAlert>> m_alerts;
};

} // namespace kv
