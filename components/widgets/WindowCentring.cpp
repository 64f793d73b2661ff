/*
 * Places top-level windows by building a rectangle of the window's frame size centred on a point,
 * pushing it into a screen's free area through ScreenPlacement::within, and moving the window to
 * that rectangle's top left. centreOn finds the area from the screen under the point, centreIn
 * takes the area given, and centreOnFirstShow places a window only once for each WindowCentring
 * object, through m_placed.
 */
#include "components/widgets/WindowCentring.h"

#include "components/widgets/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kv {

namespace {
// The window with the desktop's frame around it, once it has one.
QRect frameAround(const QWidget& window, QPoint centre) {
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(centre);
    return frame;
}

void placeFrame(QWidget& window, QPoint centre, const QRect& area) {
    QRect frame = frameAround(window, centre);
    // An empty area, as when centreOn found no screen, leaves the frame centred on the point with
    // no clamping.
    if (!area.isEmpty())
        frame.moveTopLeft(ScreenPlacement::within(frame, area));
    // A top-level window's position is that of its frame.
    window.move(frame.topLeft());
}
} // namespace

void WindowCentring::centreOn(QWidget& window, QPoint centre) {
    // When the point lies on no screen, the screen the window is on gives the area.
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (screen == nullptr)
        screen = window.screen();
    placeFrame(window, centre, screen != nullptr ? screen->availableGeometry() : QRect());
}

void WindowCentring::centreIn(QWidget& window, const QRect& area) {
    placeFrame(window, area.center(), area);
}

void WindowCentring::centreOnFirstShow(QWidget& window, const QScreen* screen) {
    if (m_placed)
        return;
    // The flag is set before the screen check, so a first show without a screen still counts and
    // later shows leave the window alone.
    m_placed = true;
    if (screen != nullptr)
        centreIn(window, screen->availableGeometry());
}

} // namespace kv
