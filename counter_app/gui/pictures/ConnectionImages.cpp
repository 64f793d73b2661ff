/*
 * Draws the connection-row pictures with QPainter on 16 x 16 transparent pixmaps, so no image
 * files are needed. imglistConnections returns them in a fixed order: the LAN screen at index 0,
 * an empty transparent picture at 1 and the telephone at 2, matching the indices the data module
 * uses.
 */
#include "counter_app/gui/pictures/ConnectionImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kv {

namespace {
constexpr int side = 16;

QPixmap blank() {
    QPixmap pixmap(side, side);
    // A new QPixmap's pixels are undefined, so it is cleared to transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A screen on a stand with a network plug below it.
QPixmap lanPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    // Without antialiasing, whole-pixel rectangles land on exact pixels with no blurred edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0x4a, 0x86, 0xc8));
    // The one-pixel pen draws the outline one pixel past width and height, so the frame covers x 1
    // to 14 and y 1 to 10.
    p.drawRect(1, 1, 13, 9);
    p.fillRect(3, 3, 10, 6, QColor(0xa8, 0xd0, 0xf0));
    p.fillRect(6, 11, 4, 1, QColor(0x30, 0x30, 0x30));
    p.fillRect(4, 12, 8, 1, QColor(0x30, 0x30, 0x30));
    // the cable to the plug
    p.fillRect(8, 13, 1, 2, QColor(0x2e, 0x8b, 0x57));
    p.fillRect(6, 15, 5, 1, QColor(0x2e, 0x8b, 0x57));
    return pixmap;
}

// A telephone: the handset resting on its body.
QPixmap dialUpPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    // The rounded handset and the slanted body need antialiasing to look smooth at this size.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    QPainterPath handset;
    handset.addRoundedRect(QRectF(1, 2, 14, 4), 2, 2);
    p.drawPath(handset);
    p.setBrush(QColor(0x96, 0x28, 0x1b));
    QPainterPath body;
    body.moveTo(4, 6);
    body.lineTo(12, 6);
    body.lineTo(15, 14);
    body.lineTo(1, 14);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            p.drawRect(QRectF(5 + column * 2.2, 8.5 + row * 2.5, 1.4, 1.4));
    }
    return pixmap;
}
} // namespace

QList<QIcon> imglistConnections() {
    return {QIcon(lanPicture()), QIcon(blank()), QIcon(dialUpPicture())};
}

} // namespace kv
