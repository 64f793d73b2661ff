#pragma once

#include <QSpinBox>

namespace kv {

// The settings page's minute counters. Nothing can be typed into them: the value moves only
// by one step at a time, with the spin buttons, the up and down arrow keys or the mouse wheel,
// so it is always a whole number within the range and never half-entered.
class MinutesSpinEdit final : public QSpinBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinutesSpinEdit)

public:
    explicit MinutesSpinEdit(QWidget* parent = nullptr);
    ~MinutesSpinEdit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_wheelRest = 0; // wheel movement below one notch, kept for the next event (touchpads)
};

} // namespace kv
