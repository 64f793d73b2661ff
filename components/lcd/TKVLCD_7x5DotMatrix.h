#pragma once

#include "components/lcd/TKVLCD.h"

#include <QImage>
#include <QString>

#include <unordered_map>
#include <vector>

namespace kv {

struct DotMatrixGlyph;

// A short text in a fixed number of character cells, each 5 × 7 square dots like a character LCD,
// drawn from the built-in font. Unlit dots show in OffColor; the background shows between the dots
// and between the characters. The text does not scroll: what is longer than the cells is cut.
class TKVLCD_7x5DotMatrix final : public TKVLCD {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKVLCD_7x5DotMatrix)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int SegmentCount READ segmentCount WRITE setSegmentCount)
    Q_PROPERTY(int CellSpace READ cellSpace WRITE setCellSpace)

public:
    explicit TKVLCD_7x5DotMatrix(QWidget* parent = nullptr);
    ~TKVLCD_7x5DotMatrix() override;

    QString text() const { return m_text; }
    int segmentCount() const { return m_segmentCount; }
    int cellSpace() const { return m_cellSpace; }

    // Characters outside Windows-1252, and those the font lacks, show as blank cells. A new
    // text repaints the cells that change; the same text again repaints the whole control.
    void setText(const QString& text);
    // Below 1 is ignored: nothing changes and nothing is repainted.
    void setSegmentCount(int count);
    // Below 0 is ignored likewise.
    void setCellSpace(int space);

protected:
    void Paint(QPainter& canvas, const QRect& area) override;

private:
    // The width of one character cell with the background column after it.
    int cellPitch() const;
    static const DotMatrixGlyph& shownGlyph(const std::vector<const DotMatrixGlyph*>& glyphs, int cell);
    void drawGlyph(QPainter& canvas, const DotMatrixGlyph& glyph, int x, int dot) const;
    // One character cell as drawn in the current colours and size, background included.
    const QImage& cellPicture(const DotMatrixGlyph& glyph, int dot);

    // What the cell pictures were drawn with; any change draws them afresh.
    struct CellStyle {
        QRgb on = 0;
        QRgb off = 0;
        QRgb background = 0;
        int dot = 0;
        int space = 0;
        bool operator==(const CellStyle&) const = default;
    };

    QString m_text;
    std::vector<const DotMatrixGlyph*> m_glyphs; // one per character of m_text
    int m_segmentCount = 4;
    int m_cellSpace = 1;
    CellStyle m_cellStyle;
    std::unordered_map<const DotMatrixGlyph*, QImage> m_cellPictures;
};

} // namespace kv
