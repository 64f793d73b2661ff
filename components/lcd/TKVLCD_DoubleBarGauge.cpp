#include "components/lcd/TKVLCD_DoubleBarGauge.h"

#include "components/lcd/LcdPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// The cell counts are defined in the x87's 80-bit extended format (64-bit mantissa). A quotient such
// as 59 / 100 * 50 lands a hair below 29.5 there and a hair above it in double precision, so a
// narrower type would light one cell more on some gauges.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the gauge's cell rounding needs long double to be the 80-bit extended format");

// Rounds to the nearest integer, halves to the even neighbour: nearbyint follows the current
// rounding mode, which is round-to-nearest-even unless someone changed it.
int roundHalfEven(long double value) {
    return static_cast<int>(std::nearbyint(value));
}

int litCells(int cells, quint8 percentage) {
    // In this order: the count divided by 100 first, then multiplied, each step rounded to 64 bits.
    const long double perPercent = static_cast<long double>(cells) / 100.0L;
    return roundHalfEven(perPercent * static_cast<long double>(percentage));
}

} // namespace

TKVLCD_DoubleBarGauge::TKVLCD_DoubleBarGauge(QWidget* parent)
    : TKVLCD(parent) {
}

TKVLCD_DoubleBarGauge::~TKVLCD_DoubleBarGauge() = default;

void TKVLCD_DoubleBarGauge::setLeftPercentage(quint8 percentage) {
    setPercentage(m_leftPercentage, percentage, Side::Left);
}

void TKVLCD_DoubleBarGauge::setRightPercentage(quint8 percentage) {
    setPercentage(m_rightPercentage, percentage, Side::Right);
}

void TKVLCD_DoubleBarGauge::setPercentage(quint8& stored, quint8 percentage, Side side) {
    if (percentage == stored) {
        update();
        return;
    }
    const int cells = cellCount();
    // Above 100 percent the column is full all the same.
    const int before = std::min(litCells(cells, stored), cells);
    const int after = std::min(litCells(cells, percentage), cells);
    stored = percentage;
    // The load changes every second, mostly by a few cells of one column: only the cells
    // between the old and the new top of that column are drawn again.
    if (before == after) {
        return;
    }
    const int pitch = m_barCellHeight + m_barCellSpaceHeight;
    const int lowest = std::min(before, after) + 1;
    const int highest = std::max(before, after);
    const int top = height() - highest * pitch - m_barCellHeight;
    const int bottom = height() - lowest * pitch;
    const int half = width() / 2;
    const int left = side == Side::Left ? 0 : half + m_scaleWidth;
    const int right = side == Side::Left ? half - m_scaleWidth : width();
    if (right > left && bottom > top) {
        update(QRect(left, top, right - left, bottom - top));
    }
}

int TKVLCD_DoubleBarGauge::cellCount() const {
    const int pitch = m_barCellHeight + m_barCellSpaceHeight;
    // Without a positive pitch there is no cell count to speak of: the gauge shows its background.
    if (pitch <= 0) {
        return 0;
    }
    return roundHalfEven(static_cast<long double>(height() - m_barCellHeight) / static_cast<long double>(pitch));
}

void TKVLCD_DoubleBarGauge::setScaleWidth(int width) {
    m_scaleWidth = width;
    update();
}

void TKVLCD_DoubleBarGauge::setBarCellHeight(int height) {
    m_barCellHeight = height;
    update();
}

void TKVLCD_DoubleBarGauge::setBarCellSpaceHeight(int height) {
    m_barCellSpaceHeight = height;
    update();
}

void TKVLCD_DoubleBarGauge::Paint(QPainter& canvas, const QRect& /*area*/) {
    const int h = height();
    const int w = width();
    const int c = m_barCellHeight;
    const int pitch = c + m_barCellSpaceHeight;
    const int sw = m_scaleWidth;
    const int half = w / 2;

    if (pitch <= 0) {
        return;
    }

    const int cells = cellCount();
    const int left = litCells(cells, m_leftPercentage);
    const int right = litCells(cells, m_rightPercentage);
    const QColor lit = litColor();
    const QColor& unlit = offColor();

    // Cell 1 is the lowest; the bottom pitch rows stay background.
    for (int i = 1; i <= cells; ++i) {
        const int y = h - i * pitch;
        fillLcdRect(canvas, 0, y - c, half - sw, y, i <= left ? lit : unlit);
        fillLcdRect(canvas, half + sw, y - c, w, y, i <= right ? lit : unlit);
        const int tickRow = y - c / 2;
        drawLcdLine(canvas, half - sw / 4, tickRow, half + sw / 4 + 1, tickRow, lit);
    }

    // From the top cell's tick down to the lowest cell's tick, which the line itself leaves out.
    drawLcdLine(canvas, half, h - cells * pitch - c / 2, half, h - pitch - c / 2, lit);
}

} // namespace kv
