/*
 * Properties live in a hash keyed by the lower-cased name, so every method matches names without
 * regard to case, and a later write to a name replaces the earlier slot.
 */
#include "platform/AdapterInstance.h"

namespace kv::platform {

Result<AdapterValue> AdapterInstance::property(const QString& name) const {
    const auto slot = m_properties.constFind(name.toLower());
    if (slot == m_properties.constEnd())
        return Error::notFound(QStringLiteral("the adapter has no property %1").arg(name));
    // A failing slot reports its stored message and never its null value.
    if (slot->fails)
        return Error::failed(slot->message);
    return slot->value;
}

void AdapterInstance::set(const QString& name, AdapterValue value) {
    m_properties.insert(name.toLower(), Slot{std::move(value), false, QString()});
}

void AdapterInstance::setFailing(const QString& name, const QString& message) {
    m_properties.insert(name.toLower(), Slot{AdapterValue(), true, message});
}

} // namespace kv::platform
