#include "components/lcd/TKVLCD_Text.h"

#include <QFontMetrics>
#include <QPainter>

namespace kv {

TKVLCD_Text::TKVLCD_Text(QWidget* parent)
    : TKVLCD(parent) {
    setFont(QFont(QStringLiteral("Arial"), 12));
}

TKVLCD_Text::~TKVLCD_Text() = default;

void TKVLCD_Text::setText(const QString& text) {
    m_text = text;
    update();
}

void TKVLCD_Text::Paint(QPainter& canvas, const QRect& /*area*/) {
    canvas.setFont(font());
    canvas.setPen(litColor());
    // The text's cell starts at the top edge: its baseline lies one ascent below it.
    canvas.drawText(QPoint(0, canvas.fontMetrics().ascent()), m_text);
}

} // namespace kv
