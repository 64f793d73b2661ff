#pragma once

#include <QCheckBox>

#include <optional>
#include <utility>

namespace kv {

// A check box whose caption keeps a run of blanks as a place for a number control lying over
// it. Its blanks are drawn at a fixed width, as wide as the page's layout expects them, rather
// than the narrower blank of the font at hand, so the control covers the run and not the words.
class SpacedCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpacedCheckBox)

public:
    static constexpr qreal BlankWidth = 4.5;

    explicit SpacedCheckBox(QWidget* parent = nullptr);
    ~SpacedCheckBox() override;

    // Left and right edge, in the box's coordinates, of the caption's first run of two or more
    // blanks; none when the caption has no such run.
    std::optional<std::pair<qreal, qreal>> blankRun() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole box answers a click, the caption's blank run included.
    bool hitButton(const QPoint& pos) const override;

private:
    qreal captionLeft() const;
    qreal captionWidth() const;
};

} // namespace kv
