/*
 * Gives the label an underlined font and a hand cursor, and turns a left-button press followed by
 * a left-button release inside the label into one clicked signal.
 */
#include "counter_app/gui/controls/UrlLabel.h"

#include <QMouseEvent>

namespace kv {

UrlLabel::UrlLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
}

void UrlLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label, or of another button, clears the press without a click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

} // namespace kv
