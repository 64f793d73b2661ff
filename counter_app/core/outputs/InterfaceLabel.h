#pragma once

#include <QString>

namespace kv {

// The options window's label that names the monitored connection (lblInterface).
class InterfaceLabel {
public:
    virtual ~InterfaceLabel() = default;
    virtual void setInterfaceText(const QString& text) = 0;
};

} // namespace kv
