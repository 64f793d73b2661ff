#include "components/widgets/ScreenPlacement.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {

// How far apart two rectangles lie, squared; 0 when they touch or overlap.
qint64 gapSquared(const QRect& a, const QRect& b) {
    const qint64 dx = std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// The start of a span of `length` moved into [first, first + room); a span longer than the
// room starts at its beginning, so the window's top left (its caption and buttons) shows.
int clampInto(int start, int length, int first, int room) {
    return std::max(first, std::min(start, first + room - length));
}

} // namespace

QPoint ScreenPlacement::onScreen(const QPoint& topLeft, const QSize& size, const QList<QRect>& workAreas) {
    const QRect window(topLeft, size.expandedTo(QSize(1, 1)));
    const QRect* nearest = nullptr;
    qint64 nearestGap = std::numeric_limits<qint64>::max();
    for (const QRect& area : workAreas) {
        if (area.isEmpty())
            continue;
        if (area.intersects(window))
            return topLeft;
        const qint64 gap = gapSquared(window, area);
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = &area;
        }
    }
    if (nearest == nullptr)
        return topLeft;
    return within(window, *nearest);
}

QPoint ScreenPlacement::within(const QRect& window, const QRect& area) {
    return {clampInto(window.left(), window.width(), area.left(), area.width()),
            clampInto(window.top(), window.height(), area.top(), area.height())};
}

} // namespace kv
