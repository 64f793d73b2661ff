/*
 * Holds one image and paints it unscaled from the widget's top-left corner; setPicture stores a
 * new image and schedules a repaint.
 */
#include "counter_app/gui/controls/PictureBox.h"

#include <QPainter>

namespace kv {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent) {
}

PictureBox::~PictureBox() = default;

void PictureBox::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

} // namespace kv
