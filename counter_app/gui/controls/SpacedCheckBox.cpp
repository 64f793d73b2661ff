/*
 * Lays out a check box caption that wraps within a given width and that keeps a place for a number
 * control in its first run of two or more blanks. The function flow computes each word's top left,
 * the control's rectangle and the height needed. sizeHint, heightForWidth, fieldRect, wordRects
 * and paintEvent all call it, so drawing and reported positions agree. Only after setField has
 * been given a non-empty size is a blank run taken as the control's place; until then its blanks
 * are laid out like any other blank.
 */
#include "counter_app/gui/controls/SpacedCheckBox.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>
#include <limits>

namespace kv {

namespace {
const QChar blank = QLatin1Char(' ');
// Room between the control and the words on either side of it.
constexpr int fieldGap = 3;
} // namespace

SpacedCheckBox::SpacedCheckBox(QWidget* parent)
    : QCheckBox(parent) {
    QSizePolicy policy = sizePolicy();
    // Lets layouts ask heightForWidth, so a narrower box grows taller as the caption wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

SpacedCheckBox::~SpacedCheckBox() = default;

void SpacedCheckBox::setField(QSize size, QPoint designPlace) {
    m_fieldSize = size;
    m_fieldPlace = designPlace;
    // The size hints depend on the control's size, so the layout has to ask for them again.
    updateGeometry();
    update();
}

int SpacedCheckBox::lineHeight() const {
    // The base check box's hint height, which covers the box and one line of text; it sizes the
    // first line and the minimum.
    return QCheckBox::sizeHint().height();
}

SpacedCheckBox::Flow SpacedCheckBox::flow(int width) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width, lineHeight());
    const qreal captionLeft = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
    const QFontMetricsF metrics(font());
    const qreal textTop = std::floor((lineHeight() - metrics.height()) / 2);
    const QString caption = text();
    // With no control, run is -1 and never equals an index, so the run is laid out as plain
    // blanks.
    const qsizetype run = m_fieldSize.isEmpty() ? -1 : caption.indexOf(QStringLiteral("  "));

    Flow flow;
    qreal x = captionLeft;
    qreal top = textTop;
    int line = 0;
    // How far the control reaches below the text of its line.
    qreal fieldBelow = 0;
    const auto newLine = [&] {
        x = captionLeft;
        top += metrics.lineSpacing() + fieldBelow;
        fieldBelow = 0;
        ++line;
    };
    qsizetype at = 0;
    while (at < caption.size()) {
        if (at == run) {
            qsizetype end = at;
            while (end < caption.size() && caption.at(end) == blank)
                ++end;
            // Each blank of the run counts BlankWidth; four blanks starting at x = 40 end at 58.
            const qreal runEnd = x + qreal(end - at) * BlankWidth;
            // The control goes no further left than the design's x and, after words on the line,
            // at least fieldGap past them. With a design x of 60 and words ending at 70, left is
            // 73.
            qreal left = std::max(qreal(m_fieldPlace.x()), x > captionLeft ? x + fieldGap : x);
            // Wraps only when the line already holds something; a control wider than width at the
            // start of a line stays there.
            if (left + m_fieldSize.width() > width && x > captionLeft) {
                newLine();
                left = x;
            }
            // On the first line the control stands where the design puts it; on a later one it
            // is centred on the words, which keep clear of the line above.
            const qreal below = std::max((m_fieldSize.height() - metrics.height()) / 2, 0.0);
            // On a later line, the text moves down by the amount the control reaches below it,
            // plus one pixel, so the control clears the line above.
            if (line > 0)
                top += below + 1;
            const qreal fieldTop = line == 0 ? m_fieldPlace.y() : top - below;
            flow.field = QRect(QPoint(int(std::lround(left)), int(std::lround(fieldTop))), m_fieldSize);
            fieldBelow = below;
            // On the first line the caption goes on at the run's end or past the control,
            // whichever is further right.
            x = std::max(line == 0 ? runEnd : x, left + m_fieldSize.width() + fieldGap);
            at = end;
            continue;
        }
        if (caption.at(at) == blank) {
            // Blanks at the start of a line take no room.
            if (x > captionLeft)
                x += BlankWidth;
            ++at;
            continue;
        }
        qsizetype end = caption.indexOf(blank, at);
        if (end < 0)
            end = caption.size();
        const QString word = caption.mid(at, end - at);
        const qreal advance = metrics.horizontalAdvance(word);
        // A word wider than width at the start of a line is not broken; it stays and overhangs.
        if (x > captionLeft && x + advance > width)
            newLine();
        flow.words.append({QPointF(x, top), word});
        x += advance;
        flow.right = std::max(flow.right, x);
        at = end;
    }
    if (flow.field)
        flow.right = std::max(flow.right, qreal(flow.field->right() + 1));
    // At least one line high; textTop is added again as the margin below the last line.
    flow.height = std::max(lineHeight(), int(std::ceil(top + metrics.height() + fieldBelow + textTop)));
    return flow;
}

std::optional<QRect> SpacedCheckBox::fieldRect() const {
    return flow(width()).field;
}

QList<QRectF> SpacedCheckBox::wordRects() const {
    const QFontMetricsF metrics(font());
    QList<QRectF> rects;
    for (const Word& word : flow(width()).words)
        rects.append(QRectF(word.topLeft, QSizeF(metrics.horizontalAdvance(word.text), metrics.height())));
    return rects;
}

QSize SpacedCheckBox::sizeHint() const {
    // Half of int's range stands for no wrapping while leaving room for the additions made inside
    // flow.
    const Flow line = flow(std::numeric_limits<int>::max() / 2);
    return {int(std::ceil(line.right)) + 1, line.height};
}

QSize SpacedCheckBox::minimumSizeHint() const {
    // Only the box's own square: below the hint width, the caption wraps rather than setting a
    // minimum width.
    return {lineHeight(), lineHeight()};
}

int SpacedCheckBox::heightForWidth(int width) const {
    return flow(width).height;
}

void SpacedCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The box stands beside the caption's first line.
    option.rect.setHeight(lineHeight());
    painter.drawControl(QStyle::CE_CheckBox, option);

    const QFontMetricsF metrics(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    for (const Word& word : flow(width()).words)
        painter.drawText(word.topLeft + QPointF(0, metrics.ascent()), word.text);
}

bool SpacedCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

} // namespace kv
