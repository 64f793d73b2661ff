/*
 * Paints the selection trees' check box images with QPainter, one pixmap for each device pixel
 * ratio. The pixmaps are bundled into one icon, so the view can pick the one that matches the
 * screen.
 */
#include "updater_app/gui/pages/CheckboxStateImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kv::updater {

namespace {

QPixmap draw(SelectionTree::NodeState state, qreal scale) {
    const int side = CheckboxStateImages::Size;
    // At scale 2 the pixmap holds 22 × 22 pixels, but with its device pixel ratio set it paints as
    // 11 × 11 logical pixels, so the drawing coordinates below are the same at both scales.
    QPixmap pixmap(QSize(side, side) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const bool partly = state == SelectionTree::NodeState::PartlyChosen;
    const QColor frame = partly ? QColor(128, 128, 128) : QColor(0, 0, 0);
    const QColor fill = partly ? QColor(212, 212, 212) : QColor(255, 255, 255);
    painter.setPen(QPen(frame, 1.0));
    painter.setBrush(fill);
    // The half-pixel offset puts the 1 px pen's edges on whole pixels (0 and 10), so the frame
    // stays crisp without antialiasing.
    painter.drawRect(QRectF(0.5, 0.5, side - 1, side - 1));

    if (state != SelectionTree::NodeState::NotChosen) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath tick;
        tick.moveTo(2.5, 5.5);
        tick.lineTo(4.5, 7.8);
        tick.lineTo(8.5, 2.8);
        const QColor ink = partly ? QColor(112, 112, 112) : QColor(0, 0, 0);
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    return pixmap;
}

} // namespace

QIcon CheckboxStateImages::image(SelectionTree::NodeState state) {
    QIcon icon;
    for (const qreal scale : {1.0, 2.0})
        icon.addPixmap(draw(state, scale));
    return icon;
}

} // namespace kv::updater
