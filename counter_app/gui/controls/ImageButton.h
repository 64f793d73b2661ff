#pragma once

#include <QAbstractButton>
#include <QImage>

namespace kv {

// A small button drawn only from its pictures: the up picture, the down picture while it is
// pressed, and the up picture lightened while the mouse is over it. The picture is centred on
// the button and cut at its edges; a transparent button lets the window's background show
// around the picture, an opaque one is covered by it.
class ImageButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageButton)

public:
    ImageButton(const QImage& up, const QImage& down, QWidget* parent = nullptr);
    ~ImageButton() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage m_up;
    QImage m_down;
    QImage m_hotImage;
    bool m_hot = false;
};

} // namespace kv
