#pragma once

#include "platform/AdapterValue.h"
#include "platform/Result.h"

#include <QHash>
#include <QString>

namespace kv::platform {

// One instance of an adapter class: its properties by name (letter case does not count).
// A property can also be one whose read fails, as a property of the original inventory
// could; asking for a name the instance does not have fails as well.
class AdapterInstance {
public:
    Result<AdapterValue> property(const QString& name) const;

    void set(const QString& name, AdapterValue value);
    // The property exists but cannot be read; the read gives this message.
    void setFailing(const QString& name, const QString& message);

private:
    struct Slot {
        AdapterValue value;
        bool fails = false;
        QString message;
    };
    QHash<QString, Slot> m_properties; // by lower-case name
};

} // namespace kv::platform
