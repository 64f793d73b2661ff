#include "counter_app/gui/options/MinutesSpinEdit.h"

#include "counter_app/core/settings/SettingsControls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace kv {

MinutesSpinEdit::MinutesSpinEdit(QWidget* parent)
    : QSpinBox(parent) {
    setRange(SettingsRanges::MinutesMin, SettingsRanges::MinutesMax);
    setSingleStep(1);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read-only text also keeps pasting and deleting out of the context menu.
    lineEdit()->setReadOnly(true);
}

MinutesSpinEdit::~MinutesSpinEdit() = default;

void MinutesSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(1);
        event->accept();
        return;
    case Qt::Key_Down:
        stepBy(-1);
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        // Left to the window (focus chain, closing).
        event->ignore();
        return;
    default:
        break;
    }
    // Copying the value stays possible; everything else would edit the text or take bigger steps.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QSpinBox::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MinutesSpinEdit::wheelEvent(QWheelEvent* event) {
    // One step per notch (120 units), whatever the modifiers: the toolkit would take ten steps with Ctrl.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    if (steps != 0)
        stepBy(steps);
    event->accept();
}

} // namespace kv
