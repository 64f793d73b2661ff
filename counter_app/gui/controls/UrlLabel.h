#pragma once

#include <QLabel>

namespace kv {

// An underlined label that stands for a web address: a click anywhere on it reports itself, and
// the mouse pointer turns into a hand over it.
class UrlLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UrlLabel)

public:
    explicit UrlLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace kv
