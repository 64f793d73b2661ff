#pragma once

#include "components/lcd/TKVLCD.h"

#include <QString>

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

    // Characters outside Windows-1252, and those the font lacks, show as blank cells.
    void setText(const QString& text);
    // Below 1 is ignored: nothing changes and nothing is repainted.
    void setSegmentCount(int count);
    // Below 0 is ignored likewise.
    void setCellSpace(int space);

protected:
    void Paint(QPainter& canvas) override;

private:
    void drawGlyph(QPainter& canvas, const DotMatrixGlyph& glyph, int x, int dot) const;

    QString m_text;
    std::vector<const DotMatrixGlyph*> m_glyphs; // one per character of m_text
    int m_segmentCount = 4;
    int m_cellSpace = 1;
};

} // namespace kv
