#include "counter_app/gui/controls/ImageButton.h"

#include <QPainter>

namespace kv {

namespace {
// The up picture with its drawn pixels lightened, for the mouse-over look.
QImage lightened(const QImage& picture) {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(result.rect(), QColor(255, 255, 255, 110));
    return result;
}
} // namespace

ImageButton::ImageButton(const QImage& up, const QImage& down, QWidget* parent)
    : QAbstractButton(parent)
    , m_up(up)
    , m_down(down) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
}

ImageButton::~ImageButton() = default;

void ImageButton::paintEvent(QPaintEvent*) {
    const QImage& picture = isDown() ? m_down : (m_hot ? m_hotImage : m_up);
    QPainter painter(this);
    painter.drawImage(QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture);
}

void ImageButton::enterEvent(QEnterEvent* event) {
    // Made when the mouse first comes over the button: most buttons are never pointed at.
    if (m_hotImage.isNull())
        m_hotImage = lightened(m_up);
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kv
