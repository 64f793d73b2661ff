#include "components/lcd/TKVLCD_7x5DotMatrix.h"

#include "components/lcd/DotMatrixFont.h"
#include "components/lcd/LcdPainting.h"
#include "components/lcd/Windows1252.h"

#include <QPainter>

namespace kv {

namespace {

constexpr int kDotRows = 7;
constexpr int kDotColumns = 5;
// Five dot columns and one column of background before the next character.
constexpr int kCharacterPitch = kDotColumns + 1;

} // namespace

TKVLCD_7x5DotMatrix::TKVLCD_7x5DotMatrix(QWidget* parent)
    : TKVLCD(parent) {
    setHeight(14);
}

TKVLCD_7x5DotMatrix::~TKVLCD_7x5DotMatrix() = default;

void TKVLCD_7x5DotMatrix::setText(const QString& text) {
    m_text = text;
    // Composed form first, so that a "U" followed by a combining diaeresis shows as the one
    // character Ü it stands for.
    const QList<uint> codePoints = text.normalized(QString::NormalizationForm_C).toUcs4();
    m_glyphs.clear();
    m_glyphs.reserve(static_cast<std::size_t>(codePoints.size()));
    for (const uint codePoint : codePoints) {
        m_glyphs.push_back(&dotMatrixGlyph(windows1252Code(codePoint)));
    }
    update();
}

void TKVLCD_7x5DotMatrix::setSegmentCount(int count) {
    if (count < 1) {
        return;
    }
    m_segmentCount = count;
    update();
}

void TKVLCD_7x5DotMatrix::setCellSpace(int space) {
    if (space < 0) {
        return;
    }
    m_cellSpace = space;
    update();
}

void TKVLCD_7x5DotMatrix::Paint(QPainter& canvas) {
    const int dot = height() / kDotRows;
    if (dot - m_cellSpace <= 0) {
        return; // dots of no size: only the background shows
    }
    const DotMatrixGlyph& blank = dotMatrixGlyph(static_cast<uchar>(' '));
    // Switched off, the control shows blank cells only; short texts are padded with blanks.
    const std::size_t shown = active() ? m_glyphs.size() : 0;
    for (int k = 0; k < m_segmentCount; ++k) {
        const int x = k * kCharacterPitch * dot;
        if (x >= width()) {
            break; // the control's edge cuts the remaining cells anyway
        }
        const auto index = static_cast<std::size_t>(k);
        drawGlyph(canvas, index < shown ? *m_glyphs[index] : blank, x, dot);
    }
}

void TKVLCD_7x5DotMatrix::drawGlyph(QPainter& canvas, const DotMatrixGlyph& glyph, int x, int dot) const {
    // Every dot is drawn, lit or not; CellSpace keeps a strip of background at its right and bottom.
    const int size = dot - m_cellSpace;
    for (int r = 0; r < kDotRows; ++r) {
        for (int c = 0; c < kDotColumns; ++c) {
            const int left = x + c * dot;
            const int top = r * dot;
            fillLcdRect(canvas, left, top, left + size, top + size, glyph.lit(r, c) ? onColor() : offColor());
        }
    }
}

} // namespace kv
