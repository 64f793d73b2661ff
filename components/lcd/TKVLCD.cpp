/*
 * Base widget for the LCD controls: it fills the background, then calls Paint for the content, and
 * docks itself inside its parent's contents rectangle according to Align. Three triggers keep the
 * docking in place: the widget's own resizes, parent changes, and parent resizes seen through an
 * event filter. followParent installs that filter only while aligned. realign guards against
 * re-entry, because its setGeometry call raises another resize.
 */
#include "components/lcd/TKVLCD.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kv {

TKVLCD::TKVLCD(QWidget* parent)
    : QWidget(parent) {
    // The frame fills every pixel itself: letting Qt clear the area first would only flash.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Matches the opaque attribute: nothing is cleared behind the frame before painting.
    setAutoFillBackground(false);
}

TKVLCD::~TKVLCD() = default;

void TKVLCD::setActive(bool active) {
    m_active = active;
    update();
}

void TKVLCD::setOnColor(const QColor& color) {
    m_onColor = color;
    update();
}

void TKVLCD::setOffColor(const QColor& color) {
    m_offColor = color;
    update();
}

void TKVLCD::setColor(const QColor& color) {
    m_color = color;
    update();
}

void TKVLCD::setAlign(TAlign align) {
    m_align = align;
    // followParent runs first, so the filter sits on the current parent before the new position is
    // taken.
    followParent();
    realign();
    update();
}

void TKVLCD::setWidth(int width) {
    // For an aligned control, realign may override the new size; under alTop, for example, the
    // width keeps following the parent.
    resize(width, height());
}

void TKVLCD::setHeight(int height) {
    resize(width(), height);
}

void TKVLCD::paintEvent(QPaintEvent* event) {
    // One pass into the backing store: background first, then the content over it, so the
    // screen only ever receives the finished picture.
    QPainter canvas(this);
    const QRect area = event->rect();
    // Only the damaged rectangle is filled, so a partial update leaves other pixels as they were.
    canvas.fillRect(area, m_color);
    Paint(canvas, area);
}

void TKVLCD::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A docked control keeps its edge: a new height of a bottom-aligned control moves it up.
    realign();
}

bool TKVLCD::event(QEvent* event) {
    // After a reparent, the old parent's filter goes and the new parent is watched.
    if (event->type() == QEvent::ParentChange) {
        followParent();
        realign();
    }
    return QWidget::event(event);
}

bool TKVLCD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedParent && event->type() == QEvent::Resize) {
        realign();
    }
    return QWidget::eventFilter(watched, event);
}

void TKVLCD::followParent() {
    // Null while unaligned, which drops any filter. Because QPointer clears itself, a deleted
    // parent simply reads as null here.
    QWidget* wanted = m_align == alNone ? nullptr : parentWidget();
    if (wanted == m_watchedParent) {
        return;
    }
    if (m_watchedParent) {
        m_watchedParent->removeEventFilter(this);
    }
    m_watchedParent = wanted;
    if (m_watchedParent) {
        m_watchedParent->installEventFilter(this);
    }
}

void TKVLCD::realign() {
    QWidget* parent = parentWidget();
    // m_realigning stops the resize caused by setGeometry below from running realign a second
    // time.
    if (m_align == alNone || parent == nullptr || m_realigning) {
        return;
    }
    const QRect client = parent->contentsRect();
    QRect target = geometry();
    switch (m_align) {
    case alTop:
        target = QRect(client.left(), client.top(), client.width(), height());
        break;
    case alBottom:
        // QRect::bottom() is top + height - 1, hence the + 1. With a client area of 0..99 and a
        // control height of 14, y becomes 86.
        target = QRect(client.left(), client.bottom() + 1 - height(), client.width(), height());
        break;
    case alLeft:
        target = QRect(client.left(), client.top(), width(), client.height());
        break;
    case alRight:
        target = QRect(client.right() + 1 - width(), client.top(), width(), client.height());
        break;
    case alClient:
        target = client;
        break;
    case alNone:
        break;
    }
    // Geometry is set only on a real change, so an unchanged layout raises no extra resize events.
    if (target != geometry()) {
        m_realigning = true;
        setGeometry(target);
        m_realigning = false;
    }
}

} // namespace kv
