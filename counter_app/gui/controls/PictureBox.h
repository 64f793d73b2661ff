#pragma once

#include <QImage>
#include <QWidget>

namespace kv {

// A picture on a window, drawn at the top left and cut at the edges. It paints every pixel it
// covers, so it needs no background of its own.
class PictureBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace kv
