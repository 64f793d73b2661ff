#pragma once

#include <QPoint>

class QScreen;
class QWidget;

namespace kv {

// Where the programs' windows and boxes appear: centred on the screen or over their owner.
class WindowCentring final {
public:
    // Moves `window` so that it stands centred on `centre`.
    static void centreOn(QWidget& window, QPoint centre);

    // Centres `window` on the screen's free area the first time it shows; where the user
    // moves it afterwards stays. Call it from the window's showEvent.
    void centreOnFirstShow(QWidget& window, const QScreen* screen);

private:
    bool m_placed = false;
};

} // namespace kv
