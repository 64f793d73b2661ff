#include "components/lcd/LcdPainting.h"

#include <QColor>
#include <QPainter>

namespace kv {

void fillLcdRect(QPainter& canvas, int left, int top, int right, int bottom, const QColor& color) {
    if (right <= left || bottom <= top) {
        return;
    }
    canvas.fillRect(QRect(left, top, right - left, bottom - top), color);
}

void drawLcdLine(QPainter& canvas, int x1, int y1, int x2, int y2, const QColor& color) {
    if (y1 == y2) {
        // Going left, the pixels run from just after the end point up to the start point.
        if (x2 >= x1) {
            fillLcdRect(canvas, x1, y1, x2, y1 + 1, color);
        } else {
            fillLcdRect(canvas, x2 + 1, y1, x1 + 1, y1 + 1, color);
        }
    } else if (x1 == x2) {
        if (y2 >= y1) {
            fillLcdRect(canvas, x1, y1, x1 + 1, y2, color);
        } else {
            fillLcdRect(canvas, x1, y2 + 1, x1 + 1, y1 + 1, color);
        }
    }
}

} // namespace kv
