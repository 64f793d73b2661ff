#pragma once

class QColor;
class QPainter;

namespace kv {

// Pixel-exact primitives of the LCD controls. Rectangles and lines are given by their edges with
// the right/bottom edge and the line's end point excluded; an empty or inverted rectangle
// draws nothing. Every pixel they touch is set exactly, without smoothing.

void fillLcdRect(QPainter& canvas, int left, int top, int right, int bottom, const QColor& color);

// A horizontal or vertical one-pixel line from (x1, y1) towards (x2, y2), the end point left out,
// in either direction. Lines of any other slope are not needed by the controls and draw nothing.
void drawLcdLine(QPainter& canvas, int x1, int y1, int x2, int y2, const QColor& color);

} // namespace kv
