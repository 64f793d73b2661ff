#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace kv {

// Base of the LCD-look controls: every element is either lit (OnColor) or unlit (OffColor) on a
// plain background (Color), and the whole control can be switched off, which draws everything
// unlit. Each paint covers every pixel of the control, so the background is never erased first.
class TKVLCD : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKVLCD)
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(QColor OnColor READ onColor WRITE setOnColor)
    Q_PROPERTY(QColor OffColor READ offColor WRITE setOffColor)
    Q_PROPERTY(TAlign Align READ align WRITE setAlign)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    // Docking inside the parent's client area: an aligned control follows every resize of its parent.
    enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
    Q_ENUM(TAlign)

    explicit TKVLCD(QWidget* parent = nullptr);
    ~TKVLCD() override;

    bool active() const { return m_active; }
    QColor onColor() const { return m_onColor; }
    QColor offColor() const { return m_offColor; }
    TAlign align() const { return m_align; }
    QColor color() const { return m_color; }

    // Every setter repaints, also when the value stays the same. A derived control's own setter
    // that changes its value may repaint only the elements that change.
    void setActive(bool active);
    void setOnColor(const QColor& color);
    void setOffColor(const QColor& color);
    void setAlign(TAlign align);
    void setWidth(int width);
    void setHeight(int height);
    void setColor(const QColor& color);

protected:
    // Draws the content over the background that the frame has already filled with Color.
    // Only area needs drawing (what lies outside it is clipped away); a control whose elements
    // are costly to draw skips those wholly outside it.
    virtual void Paint(QPainter& canvas, const QRect& area) = 0;

    // The colour of lit elements: OnColor while the control is on, OffColor while it is off.
    QColor litColor() const { return m_active ? m_onColor : m_offColor; }

    void paintEvent(QPaintEvent* event) final;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followParent();
    void realign();

    bool m_active = true;
    QColor m_onColor = QColor(0, 0, 0);
    QColor m_offColor = QColor(0xDD, 0xDD, 0xDD);
    QColor m_color = QColor(0xEE, 0xEE, 0xEE);
    TAlign m_align = alNone;
    QPointer<QWidget> m_watchedParent;
    bool m_realigning = false;
};

} // namespace kv
