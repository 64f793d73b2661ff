#include "components/widgets/WindowCentring.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kv {

void WindowCentring::centreOn(QWidget& window, QPoint centre) {
    QRect frame = window.rect();
    frame.moveCenter(centre);
    window.move(frame.topLeft());
}

void WindowCentring::centreOnFirstShow(QWidget& window, const QScreen* screen) {
    if (m_placed)
        return;
    m_placed = true;
    if (screen != nullptr)
        centreOn(window, screen->availableGeometry().center());
}

} // namespace kv
