/*
 * Draws and drives the options window's own caption. The bar watches its parent window through an
 * event filter, keeping its width and repainting on title, icon or activation changes. Each paint
 * draws the gradient caption, the close button and the info button, and places the info button's
 * bounds anew. A press is sorted by hitTest: the info button emits at once, the close button only
 * arms and emits if the release comes over it, and the rest of the caption starts a move, by the
 * window manager where it can, otherwise by following the mouse.
 */
#include "counter_app/gui/options/OptionsCaptionBar.h"

#include "counter_app/gui/pictures/InfoPictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

namespace kv {

namespace {

const QColor infoButtonFace(0x41, 0x81, 0xC2);
const QColor activeLeft(0x1C, 0x3F, 0x6E);
const QColor activeRight(0x41, 0x81, 0xC2);
const QColor inactiveLeft(0x7D, 0x8A, 0x9A);
const QColor inactiveRight(0xB4, 0xBE, 0xCA);
const QColor closeHotFace(0xC8, 0x36, 0x2B);

QFont captionFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(12);
    return font;
}

} // namespace

OptionsCaptionBar::OptionsCaptionBar(QWidget* window)
    : QWidget(window) {
    setObjectName(QStringLiteral("captionBar"));
    // Starts as wide as the window; later widths come from the Resize case in the event filter.
    setGeometry(0, 0, window->width(), Height);
    // Without tracking, move events would come only while a button is held, and the close button's
    // hover face would not follow the mouse.
    setMouseTracking(true);
    // The filter lets the bar follow the window's resizes, title, icon and activation without the
    // window's help.
    window->installEventFilter(this);
}

QRect OptionsCaptionBar::closeButtonRect() const {
    // The last button slot, inset by 1 at the left, 3 at the right and 2 at the top: on a
    // 300-pixel bar it spans x 277 to 296 and y 2 to 21.
    return {width() - ButtonWidth + 1, 2, ButtonWidth - 4, ButtonHeight - 4};
}

OptionsCaptionBar::Area OptionsCaptionBar::hitTest(QPoint point) const {
    // Before the first placement the info rect is empty and contains no point. After it, the two
    // rects do not overlap (253 to 272 and 277 to 296 on a 300-pixel bar).
    if (FInfoButtonRect.contains(point))
        return Area::InfoButton;
    if (closeButtonRect().contains(point))
        return Area::CloseButton;
    return Area::Caption;
}

bool OptionsCaptionBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            resize(parentWidget()->width(), Height);
            break;
        // A new title or a change of activation repaints the caption, and the info button with it.
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange:
        case QEvent::WindowIconChange:
            update();
            break;
        default:
            break;
        }
    }
    // The base result is returned, so the window still gets every event the bar watches.
    return QWidget::eventFilter(watched, event);
}

void OptionsCaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawCaption(painter);
    drawCloseButton(painter);
    DrawInfoButton(painter);
}

void OptionsCaptionBar::drawCaption(QPainter& painter) {
    const bool active = window()->isActiveWindow();
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, active ? activeLeft : inactiveLeft);
    fill.setColorAt(1, active ? activeRight : inactiveRight);
    painter.fillRect(rect(), fill);

    int textLeft = 6;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        // A 16-pixel icon in the 24-pixel bar: (24 - 16) / 2 = 4 from the top.
        painter.drawPixmap(4, (Height - 16) / 2, icon.pixmap(16, 16));
        textLeft = 26;
    }
    painter.setFont(captionFont());
    painter.setPen(active ? QColor(Qt::white) : QColor(0xEE, 0xF1, 0xF5));
    // The title stops short of the info button.
    const QRect textRect(textLeft, 0, width() - 2 * ButtonWidth - textLeft - 4, Height);
    // On a 300-pixel bar with an icon, the title gets 300 - 48 - 26 - 4 = 222 pixels, and a longer
    // title ends in an ellipsis.
    const QString title = painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
}

void OptionsCaptionBar::drawCloseButton(QPainter& painter) {
    const QRect button = closeButtonRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Hover alone shows the red face; a press still held on the button shows it darker.
    if (m_closeHot || m_closeArmed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_closeArmed ? closeHotFace.darker(120) : closeHotFace);
        painter.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    }
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Inset by 6 on each side, the 20-pixel button carries an 8 by 8 cross.
    const QRectF cross = QRectF(button).adjusted(6, 6, -6, -6);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

// Same size and top as the close button, 24 pixels further left: on a 300-pixel bar x 253 to 272.
void OptionsCaptionBar::placeInfoButton() {
    // One caption-button width to the left of the close button.
    FInfoButtonRect = QRect(width() - 2 * ButtonWidth + 1, 2, ButtonWidth - 4, ButtonHeight - 4);
}

void OptionsCaptionBar::resizeEvent(QResizeEvent* event) {
    // Keeps the bounds current between paints, so a press right after a resize is tested against
    // the new width.
    placeInfoButton();
    QWidget::resizeEvent(event);
}

void OptionsCaptionBar::DrawInfoButton(QPainter& painter) {
    // The press test uses the bounds as painted.
    placeInfoButton();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(infoButtonFace);
    // The outline runs through the middle of the bounds' edge pixels.
    painter.drawRoundedRect(QRectF(FInfoButtonRect).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Decoded when first painted: the bar of a window that never opens keeps it compressed.
    if (m_infoSign.isNull())
        m_infoSign = InfoPictures::infoSign();
    painter.drawPixmap(FInfoButtonRect.adjusted(2, 2, -2, -2), m_infoSign);
    painter.restore();
}

void OptionsCaptionBar::mousePressEvent(QMouseEvent* event) {
    // Only the left button drives the bar; other buttons go to the base class.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    switch (hitTest(event->position().toPoint())) {
    case Area::InfoButton:
        // Like a press on the frame's border: nothing moves.
        Q_EMIT infoButtonPressed();
        break;
    case Area::CloseButton:
        // The release comes back to the bar wherever the mouse is let go, and that release clears
        // the armed state.
        m_closeArmed = true;
        update(closeButtonRect());
        break;
    case Area::Caption:
        startMove(event->globalPosition().toPoint());
        break;
    }
    // Accepted in all three cases, so the press does not pass on to the window.
    event->accept();
}

// startSystemMove returns false where the window system cannot move the window; the bar then
// follows the mouse itself.
void OptionsCaptionBar::startMove(QPoint globalPosition) {
    // The window manager moves the window, as it would by its own title bar; where it cannot, the
    // window follows the mouse itself until the button is released.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    // With the mouse at (500, 300) and the window at (420, 280) the offset is (80, 20); each move
    // puts the window at the mouse minus that.
    m_dragOffset = globalPosition - window()->pos();
}

void OptionsCaptionBar::mouseMoveEvent(QMouseEvent* event) {
    // While the bar drags the window itself, the close button's hover state is not updated.
    if (m_dragOffset) {
        window()->move(event->globalPosition().toPoint() - *m_dragOffset);
        return;
    }
    const bool hot = closeButtonRect().contains(event->position().toPoint());
    if (hot != m_closeHot) {
        m_closeHot = hot;
        update(closeButtonRect());
    }
}

void OptionsCaptionBar::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared on any button's release, which ends a drag the bar is doing itself.
    m_dragOffset.reset();
    if (event->button() == Qt::LeftButton && m_closeArmed) {
        m_closeArmed = false;
        update(closeButtonRect());
        // As with any button, letting go elsewhere takes the press back.
        if (closeButtonRect().contains(event->position().toPoint()))
            Q_EMIT closeClicked();
    }
}

void OptionsCaptionBar::leaveEvent(QEvent* event) {
    // Leaving clears only the hover face; an armed press stays armed until the release.
    if (m_closeHot) {
        m_closeHot = false;
        update(closeButtonRect());
    }
    QWidget::leaveEvent(event);
}

} // namespace kv
