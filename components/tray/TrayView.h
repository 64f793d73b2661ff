#pragma once

#include <QString>

namespace kv {

// A program's tray icon, as its data module drives it.
class TrayView {
public:
    virtual ~TrayView() = default;
    // Lines are separated by a carriage return, as the hint texts are composed.
    virtual void setHint(const QString& hint) = 0;
    // Whether the hint can be seen (the icon is in a notification area): composing a hint
    // nobody can ask for is wasted.
    virtual bool hintVisible() const { return true; }
};

} // namespace kv
