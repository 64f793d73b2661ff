#pragma once

#include <QCheckBox>

#include <optional>

namespace kv {

// A check box of the settings page whose caption wraps within the box's width, and whose
// first run of two or more blanks, where one is set, is the place of a number control lying
// over the box. The blanks are drawn at a fixed width, as wide as the page's design expects
// them, so that at the page's own font the control sits where the design puts it and covers
// blanks only; with a larger font or another style the words move the control along, and
// the caption flows on behind it or onto the next line.
class SpacedCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpacedCheckBox)

public:
    static constexpr qreal BlankWidth = 4.5;

    explicit SpacedCheckBox(QWidget* parent = nullptr);
    ~SpacedCheckBox() override;

    // The number control of the caption's blank run: its size, and where the design puts it
    // on the caption's first line, in the box's coordinates (its left edge is a least one).
    void setField(QSize size, QPoint designPlace);
    // Where the control goes at the box's present width, in the box's coordinates; none when
    // the caption has no blank run or no control.
    std::optional<QRect> fieldRect() const;
    // Where the caption's words are drawn, in the box's coordinates.
    QList<QRectF> wordRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole box answers a click, the caption's blank run included.
    bool hitButton(const QPoint& pos) const override;

private:
    struct Word {
        QPointF topLeft;
        QString text;
    };
    struct Flow {
        QList<Word> words;
        std::optional<QRect> field;
        qreal right = 0;
        int height = 0;
    };
    // The caption laid out within `width`.
    Flow flow(int width) const;
    // The box and the text of one line, as the style sizes them.
    int lineHeight() const;

    QSize m_fieldSize;
    QPoint m_fieldPlace;
};

} // namespace kv
