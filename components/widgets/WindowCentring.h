#pragma once

#include <QPoint>

class QRect;
class QScreen;
class QWidget;

namespace kv {

// Where the programs' windows and boxes appear: centred on the screen or over their owner,
// and always wholly on the screen, however large the desktop's scaling makes them.
class WindowCentring final {
public:
    // Moves `window` so that it stands centred on `centre`, within the free area of the screen
    // there.
    static void centreOn(QWidget& window, QPoint centre);
    // Moves `window` so that it stands centred in `area` and wholly inside it; a window larger
    // than the area keeps its top left corner, with its caption, inside.
    static void centreIn(QWidget& window, const QRect& area);

    // Centres `window` on the screen's free area the first time it shows; where the user
    // moves it afterwards stays. Call it from the window's showEvent.
    void centreOnFirstShow(QWidget& window, const QScreen* screen);

private:
    bool m_placed = false;
};

} // namespace kv
