#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

namespace kv {

// The caption bar that the options window draws itself, since its frame carries none: the
// window's icon and title, the close button at the right, and the info button one caption-button
// width to the left of it. A press on the info button asks for the About box and leaves the
// window where it is; a press anywhere else on the caption (the close button aside) moves the
// window with the mouse. The bar lies at the window's top-left corner, so its coordinates are the
// window's.
class OptionsCaptionBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsCaptionBar)

public:
    static constexpr int Height = 24;
    // The size of a caption button, the unit in which the buttons are placed.
    static constexpr int ButtonWidth = 24;
    static constexpr int ButtonHeight = 24;

    enum class Area { Caption, InfoButton, CloseButton };

    // Spans the width of the window it is put into; follows its title and its activation.
    explicit OptionsCaptionBar(QWidget* window);

    // Bounds of the info button as last placed: at every painting and every change of width.
    QRect infoButtonRect() const { return FInfoButtonRect; }
    QRect closeButtonRect() const;
    // What a press at the point hits.
    Area hitTest(QPoint point) const;

Q_SIGNALS:
    void infoButtonPressed();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeInfoButton();
    void DrawInfoButton(QPainter& painter);
    void drawCaption(QPainter& painter);
    void drawCloseButton(QPainter& painter);
    void startMove(QPoint globalPosition);

    QRect FInfoButtonRect;
    QPixmap m_infoSign;
    bool m_closeHot = false;
    bool m_closeArmed = false;
    // Where the mouse holds the window while the bar moves it itself.
    std::optional<QPoint> m_dragOffset;
};

} // namespace kv
