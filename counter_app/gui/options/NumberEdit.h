#pragma once

#include <QLineEdit>

#include <functional>

namespace kv {

// The settings page's megabyte edits: right-aligned, at most five characters, and a key
// filter that lets only digits and backspace through and swallows Enter. The value is taken
// when the edit is left (exited), not while typing, so half-typed numbers never reach the
// settings.
class NumberEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberEdit)

public:
    // Decides for one typed character ('\r' for Enter, '\b' for backspace) whether it reaches the edit.
    using KeyFilter = std::function<bool(QChar)>;

    explicit NumberEdit(QWidget* parent = nullptr);
    ~NumberEdit() override;

    void setKeyFilter(KeyFilter filter) { m_keyFilter = std::move(filter); }

    // The character a key press types, as the filter sees it; null for keys that type nothing
    // (arrows, Home, Delete, ...), which the filter never holds back.
    static QChar typedCharacter(const QKeyEvent& event);

    // Ends the editing as if the focus had moved to another control, when it has not yet.
    // The window calls it on closing: a window that is not the active one gets no focus-out.
    void leaveIfEntered();

Q_SIGNALS:
    // The edit lost the focus to another control of its window (not to another window or a
    // popup: the user comes back to the same control then).
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    KeyFilter m_keyFilter;
    bool m_entered = false;
};

} // namespace kv
