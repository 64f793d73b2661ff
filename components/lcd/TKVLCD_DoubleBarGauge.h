#pragma once

#include "components/lcd/TKVLCD.h"

#include <QFont>

namespace kv {

// Two vertical columns of cells, left and right of a centre scale, each filled from the bottom
// by its percentage. A percentage above 100 lights every cell.
class TKVLCD_DoubleBarGauge final : public TKVLCD {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKVLCD_DoubleBarGauge)
    Q_PROPERTY(quint8 LeftPercentage READ leftPercentage WRITE setLeftPercentage)
    Q_PROPERTY(quint8 RightPercentage READ rightPercentage WRITE setRightPercentage)
    Q_PROPERTY(int ScaleWidth READ scaleWidth WRITE setScaleWidth)
    Q_PROPERTY(int BarCellHeight READ barCellHeight WRITE setBarCellHeight)
    Q_PROPERTY(int BarCellSpaceHeight READ barCellSpaceHeight WRITE setBarCellSpaceHeight)
    // Kept for form descriptions that set it; the gauge itself draws no text.
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    explicit TKVLCD_DoubleBarGauge(QWidget* parent = nullptr);
    ~TKVLCD_DoubleBarGauge() override;

    quint8 leftPercentage() const { return m_leftPercentage; }
    quint8 rightPercentage() const { return m_rightPercentage; }
    int scaleWidth() const { return m_scaleWidth; }
    int barCellHeight() const { return m_barCellHeight; }
    int barCellSpaceHeight() const { return m_barCellSpaceHeight; }

    // None of these checks a range; every one repaints. A new percentage repaints only the cells
    // that change; the same percentage again repaints the whole control.
    void setLeftPercentage(quint8 percentage);
    void setRightPercentage(quint8 percentage);
    void setScaleWidth(int width);
    void setBarCellHeight(int height);
    void setBarCellSpaceHeight(int height);

protected:
    void Paint(QPainter& canvas, const QRect& area) override;

private:
    enum class Side { Left, Right };
    void setPercentage(quint8& stored, quint8 percentage, Side side);
    int cellCount() const;

    quint8 m_leftPercentage = 0;
    quint8 m_rightPercentage = 0;
    int m_scaleWidth = 20;
    int m_barCellHeight = 2;
    int m_barCellSpaceHeight = 1;
};

} // namespace kv
