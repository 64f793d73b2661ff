#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace kv {

// Where a window may go: a stored position is kept while any part of the window lies on a
// screen, so a window the user pushed half off the edge stays there. A window that lies on
// no screen at all (a monitor was removed, or the position came from a larger desktop) is
// brought back, whole, onto the screen nearest to it.
class ScreenPlacement final {
public:
    // The top left for a window of `size` that is to go to `topLeft`, given the screens' work
    // areas; without any work area the position stays as it is.
    static QPoint onScreen(const QPoint& topLeft, const QSize& size, const QList<QRect>& workAreas);

    // The top left nearest to `window`'s own that puts it wholly into `area`; a window larger
    // than the area keeps its top left corner, with its caption, inside.
    static QPoint within(const QRect& window, const QRect& area);
};

} // namespace kv
