#include "counter_app/gui/controls/ToolBarButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kv {

namespace {
constexpr int smallestCaptionPixels = 7;
} // namespace

ToolBarButton::ToolBarButton(QWidget* parent)
    : QToolButton(parent) {
}

ToolBarButton::~ToolBarButton() = default;

QFont ToolBarButton::captionFont() const {
    QFont caption = font();
    const int room = width() - CaptionPadding;
    int pixels = QFontInfo(caption).pixelSize();
    while (pixels > smallestCaptionPixels && QFontMetrics(caption).horizontalAdvance(text()) > room) {
        --pixels;
        caption.setPixelSize(pixels);
    }
    return caption;
}

void ToolBarButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the panel and the glyph, leaving a line below the glyph for a caption;
    // the caption itself is drawn here, whole, where the style would draw it.
    option.text = QStringLiteral(" ");
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QRect contents = rect().adjusted(frame, frame, -frame, -frame);
    const QRect below = contents.adjusted(0, iconSize().height() + 3, 0, 0);
    painter.setFont(captionFont());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(below, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

} // namespace kv
