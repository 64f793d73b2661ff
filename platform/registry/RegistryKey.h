#pragma once

#include "platform/registry/RegistryValue.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::platform {

// A value with its name; the default value has the empty name.
struct NamedValue {
    QString name;
    RegistryValue value;

    friend bool operator==(const NamedValue&, const NamedValue&) = default;
};

// One key of a hive: its values in the order they were first written and its subkeys in
// the order they were created. Names are matched without regard to case and kept as they
// were first given. A value type: copying a key copies its whole subtree.
class RegistryKey {
public:
    explicit RegistryKey(QString name = {})
        : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }

    const std::vector<NamedValue>& values() const { return m_values; }
    const RegistryValue* value(QStringView name) const;
    // Replaces the data of an existing value (keeping its place and spelling) or adds it.
    void setValue(const QString& name, RegistryValue value);
    bool removeValue(QStringView name);
    QStringList valueNames() const;

    const std::vector<RegistryKey>& subkeys() const { return m_subkeys; }
    const RegistryKey* subkey(QStringView name) const;
    RegistryKey* subkey(QStringView name);
    // The existing subkey of that name, or a new last one.
    RegistryKey& addSubkey(const QString& name);
    bool removeSubkey(QStringView name);
    QStringList subkeyNames() const;

    friend bool operator==(const RegistryKey&, const RegistryKey&) = default;

private:
    QString m_name;
    std::vector<NamedValue> m_values;
    std::vector<RegistryKey> m_subkeys;
};

} // namespace kv::platform
