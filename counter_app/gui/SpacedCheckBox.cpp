/*
 * Draws a check box's caption word by word, with every blank advanced by the fixed BlankWidth
 * instead of the font's own blank, and reports where the caption's first run of blanks lies so a
 * control can be laid over it. The helper walkCaption steps through the caption and reports the x
 * offset of each word and each blank. Painting, the size hint, captionWidth and blankRun all go
 * through it, so what is drawn and what is reported agree. The box itself is left to the style,
 * which paints it with an empty text; the words are drawn afterwards inside the style's contents
 * rectangle.
 */
#include "counter_app/gui/SpacedCheckBox.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

namespace kv {

namespace {
const QChar blank = QLatin1Char(' ');

// Calls out for each piece of the caption: a word, or one blank (word empty).
template <typename Visit> void walkCaption(const QString& caption, const QFontMetricsF& metrics, Visit visit) {
    qreal x = 0;
    qsizetype start = 0;
    while (start < caption.size()) {
        if (caption.at(start) == blank) {
            // A blank is reported with an empty word at its own index and moves x by BlankWidth
            // alone. For "a  b", the word "a" comes at 0, the blanks at index 1 and 2 come at
            // adv(a) and adv(a)+4.5, and "b" comes at adv(a)+9.
            visit(x, QString(), start);
            x += SpacedCheckBox::BlankWidth;
            ++start;
            continue;
        }
        qsizetype end = caption.indexOf(blank, start);
        if (end < 0)
            end = caption.size();
        const QString word = caption.mid(start, end - start);
        visit(x, word, start);
        x += metrics.horizontalAdvance(word);
        start = end;
    }
    visit(x, QString(), caption.size()); // the end of the caption
}
} // namespace

SpacedCheckBox::SpacedCheckBox(QWidget* parent)
    : QCheckBox(parent) {
}

SpacedCheckBox::~SpacedCheckBox() = default;

qreal SpacedCheckBox::captionLeft() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

qreal SpacedCheckBox::captionWidth() const {
    qreal width = 0;
    // The final call, at caption.size(), carries the x after every piece, so width ends as the
    // whole drawn caption width.
    walkCaption(text(), QFontMetricsF(font()), [&](qreal x, const QString&, qsizetype) { width = x; });
    return width;
}

std::optional<std::pair<qreal, qreal>> SpacedCheckBox::blankRun() const {
    const QString caption = text();
    const qsizetype first = caption.indexOf(QStringLiteral("  "));
    if (first < 0)
        return std::nullopt;
    qsizetype last = first;
    // last ends at the first non-blank after the run, or at caption.size() when the run closes the
    // caption. walkCaption reports a call at either index, so right is always set.
    while (last < caption.size() && caption.at(last) == blank)
        ++last;
    qreal left = 0;
    qreal right = 0;
    walkCaption(caption, QFontMetricsF(font()), [&](qreal x, const QString&, qsizetype index) {
        if (index == first)
            left = x;
        if (index == last)
            right = x;
    });
    const qreal offset = captionLeft();
    return std::make_pair(offset + left, offset + right);
}

QSize SpacedCheckBox::sizeHint() const {
    const QSize natural = QCheckBox::sizeHint();
    const qreal drawn = captionWidth();
    const qreal measured = QFontMetricsF(font()).horizontalAdvance(text());
    // Widens the style's hint by the difference between the fixed-width blanks and the font's.
    // With a font blank of 3 px, four blanks add ceil(4 × 1.5) = 6.
    return {natural.width() + int(std::ceil(drawn - measured)), natural.height()};
}

QSize SpacedCheckBox::minimumSizeHint() const {
    // Equal to the hint, so a layout has no smaller size to squeeze the drawn caption into.
    return sizeHint();
}

void SpacedCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With the text cleared, the style paints the box without a caption, and the caption is drawn
    // below with fixed-width blanks.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option); // the box alone

    const QFontMetricsF metrics(font());
    const QRectF contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    // Centres the font's line height in the contents rectangle and moves down by the ascent to
    // reach the baseline.
    const qreal baseline = contents.top() + (contents.height() - metrics.height()) / 2 + metrics.ascent();
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    walkCaption(caption, metrics, [&](qreal x, const QString& word, qsizetype) {
        if (!word.isEmpty())
            painter.drawText(QPointF(contents.left() + x, baseline), word);
    });
}

bool SpacedCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

} // namespace kv
