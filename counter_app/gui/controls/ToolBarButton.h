#pragma once

#include <QToolButton>

namespace kv {

// A tool button of the options window: its glyph with the caption below. Where the tool bar
// cannot give the caption the room it needs (large type in a window of fixed size), the caption
// is drawn in type just small enough to show whole, rather than cut short.
class ToolBarButton final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolBarButton)

public:
    explicit ToolBarButton(QWidget* parent = nullptr);
    ~ToolBarButton() override;

    // Room beside the caption, within the button.
    static constexpr int CaptionPadding = 8;

    // The type the caption is drawn in at the button's present width.
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kv
