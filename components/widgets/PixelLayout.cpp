/*
 * Pixel-sized fonts and labels for forms laid out in pixels.
 */
#include "components/widgets/PixelLayout.h"

#include <QLabel>

namespace kv {

QFont pixelFont(const char* family, int pixels, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* addLabel(QWidget* panel, const char* name, QPoint position) {
    // The panel is the parent, so it owns the label and deletes it.
    auto* label = new QLabel(panel);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    return label;
}

} // namespace kv
