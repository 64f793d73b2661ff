/*
 * Implements the megabyte edit. Each key press is reduced to one typed character and checked by
 * the optional filter before the line edit sees it. A flag set on focus-in makes exited fire once
 * per visit, whether the focus moves to another control or the window calls leaveIfEntered on
 * closing.
 */
#include "counter_app/gui/options/NumberEdit.h"

#include "counter_app/core/settings/SettingsControls.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace kv {

NumberEdit::NumberEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(SettingsRanges::NumberEditMaxLength);
}

NumberEdit::~NumberEdit() = default;

QChar NumberEdit::typedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QLatin1Char('\r');
    case Qt::Key_Backspace:
        return QLatin1Char('\b');
    case Qt::Key_Delete: // some platforms give it the text DEL, but it types nothing
        return {};
    default:
        break;
    }
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.front();
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    const QChar typed = typedCharacter(*event);
    // With no filter set, every key reaches the line edit; a null character (arrows, Delete) is
    // passed through untested.
    if (!typed.isNull() && m_keyFilter && !m_keyFilter(typed)) {
        event->accept(); // swallowed: neither the edit nor the window sees it
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberEdit::focusInEvent(QFocusEvent* event) {
    m_entered = true;
    QLineEdit::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Focus lost to another window or a popup leaves m_entered set, so coming back and later
    // leaving for a control fires exited only once.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    leaveIfEntered();
}

void NumberEdit::leaveIfEntered() {
    if (!m_entered)
        return;
    // Cleared before the emit, so a handler that calls leaveIfEntered again does not fire a second
    // exited.
    m_entered = false;
    Q_EMIT exited();
}

} // namespace kv
