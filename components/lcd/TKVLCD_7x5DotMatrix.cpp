#include "components/lcd/TKVLCD_7x5DotMatrix.h"

#include "components/lcd/DotMatrixFont.h"
#include "components/lcd/LcdPainting.h"
#include "components/lcd/Windows1252.h"

#include <QPainter>

#include <algorithm>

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
    if (text == m_text) {
        update();
        return;
    }
    m_text = text;
    std::vector<const DotMatrixGlyph*> previous;
    previous.swap(m_glyphs);
    // Composed form first, so that a "U" followed by a combining diaeresis shows as the one
    // character Ü it stands for.
    const QList<uint> codePoints = text.normalized(QString::NormalizationForm_C).toUcs4();
    m_glyphs.reserve(static_cast<std::size_t>(codePoints.size()));
    for (const uint codePoint : codePoints) {
        m_glyphs.push_back(&dotMatrixGlyph(windows1252Code(codePoint)));
    }
    // A read-out that counts changes a digit or two a second: only those cells are drawn again,
    // and switched off every cell stays blank whatever the text.
    if (!active()) {
        return;
    }
    const int pitch = cellPitch();
    if (pitch <= 0) {
        update();
        return;
    }
    int firstChanged = -1;
    int lastChanged = -1;
    for (int k = 0; k < m_segmentCount && k * pitch < width(); ++k) {
        if (&shownGlyph(previous, k) != &shownGlyph(m_glyphs, k)) {
            if (firstChanged < 0) {
                firstChanged = k;
            }
            lastChanged = k;
        }
    }
    if (firstChanged >= 0) {
        update(QRect(firstChanged * pitch, 0, (lastChanged + 1 - firstChanged) * pitch, height()));
    }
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

int TKVLCD_7x5DotMatrix::cellPitch() const {
    return kCharacterPitch * (height() / kDotRows);
}

const DotMatrixGlyph& TKVLCD_7x5DotMatrix::shownGlyph(const std::vector<const DotMatrixGlyph*>& glyphs, int cell) {
    // Short texts are padded with blanks.
    const auto index = static_cast<std::size_t>(cell);
    return index < glyphs.size() ? *glyphs[index] : dotMatrixGlyph(static_cast<uchar>(' '));
}

void TKVLCD_7x5DotMatrix::Paint(QPainter& canvas, const QRect& area) {
    const int dot = height() / kDotRows;
    if (dot - m_cellSpace <= 0) {
        return; // dots of no size: only the background shows
    }
    const int pitch = kCharacterPitch * dot;
    const DotMatrixGlyph& blank = dotMatrixGlyph(static_cast<uchar>(' '));
    // Switched off, the control shows blank cells only.
    const bool lit = active();
    // A scrolling line redraws all its cells four times a second, each of 35 dots: opaque
    // cells are drawn once per glyph into a picture that is then only copied. Translucent
    // colours would blend twice that way, so they are drawn dot by dot.
    const bool opaque = onColor().alpha() == 255 && offColor().alpha() == 255 && color().alpha() == 255;
    const CellStyle style{onColor().rgb(), offColor().rgb(), color().rgb(), dot, m_cellSpace};
    if (!(style == m_cellStyle)) {
        m_cellPictures.clear();
        m_cellStyle = style;
    }
    for (int k = std::max(0, area.left() / pitch); k < m_segmentCount; ++k) {
        const int x = k * pitch;
        if (x >= width() || x > area.right()) {
            break; // the control's edge or the area's cuts the remaining cells anyway
        }
        const DotMatrixGlyph& glyph = lit ? shownGlyph(m_glyphs, k) : blank;
        if (opaque) {
            canvas.drawImage(QPoint(x, 0), cellPicture(glyph, dot));
        } else {
            drawGlyph(canvas, glyph, x, dot);
        }
    }
}

const QImage& TKVLCD_7x5DotMatrix::cellPicture(const DotMatrixGlyph& glyph, int dot) {
    QImage& picture = m_cellPictures[&glyph];
    if (picture.isNull()) {
        picture = QImage(kDotColumns * dot, kDotRows * dot, QImage::Format_RGB32);
        picture.fill(color());
        QPainter canvas(&picture);
        drawGlyph(canvas, glyph, 0, dot);
    }
    return picture;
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
