/*
 * Keeps a key's values and subkeys in vectors searched one by one with a case-insensitive name
 * compare, so insertion order is preserved. Each lookup, replacement and removal goes through
 * findNamed, given an accessor that yields the name of that element kind.
 */
#include "platform/registry/RegistryKey.h"

#include <algorithm>

namespace kv::platform {

namespace {
// Compares with Qt's case folding, so "Run" and "RUN" name the same entry.
bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename Range> auto findNamed(Range& range, QStringView name, auto nameOf) {
    return std::find_if(range.begin(), range.end(), [&](const auto& item) { return sameName(nameOf(item), name); });
}

const QString& valueName(const NamedValue& v) {
    return v.name;
}
const QString& keyName(const RegistryKey& k) {
    return k.name();
}
} // namespace

const RegistryValue* RegistryKey::value(QStringView name) const {
    const auto it = findNamed(m_values, name, valueName);
    return it == m_values.end() ? nullptr : &it->value;
}

// Replacing in place keeps the first spelling: setValue("path") after "Path" leaves the name
// "Path" holding the new data.
void RegistryKey::setValue(const QString& name, RegistryValue value) {
    const auto it = findNamed(m_values, name, valueName);
    if (it != m_values.end())
        it->value = std::move(value);
    else
        m_values.push_back({name, std::move(value)});
}

bool RegistryKey::removeValue(QStringView name) {
    const auto it = findNamed(m_values, name, valueName);
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

QStringList RegistryKey::valueNames() const {
    QStringList names;
    names.reserve(qsizetype(m_values.size()));
    for (const NamedValue& v : m_values)
        names.append(v.name);
    return names;
}

const RegistryKey* RegistryKey::subkey(QStringView name) const {
    const auto it = findNamed(m_subkeys, name, keyName);
    return it == m_subkeys.end() ? nullptr : &*it;
}

RegistryKey* RegistryKey::subkey(QStringView name) {
    const auto it = findNamed(m_subkeys, name, keyName);
    return it == m_subkeys.end() ? nullptr : &*it;
}

// Returning the match instead of adding a duplicate lets createKey walk a path that already partly
// exists. The reference points into m_subkeys, so a later emplace_back on this same key may move
// it.
RegistryKey& RegistryKey::addSubkey(const QString& name) {
    if (RegistryKey* existing = subkey(name))
        return *existing;
    return m_subkeys.emplace_back(name);
}

bool RegistryKey::removeSubkey(QStringView name) {
    const auto it = findNamed(m_subkeys, name, keyName);
    if (it == m_subkeys.end())
        return false;
    // Erasing shifts the later subkeys down, so subkeyNames keeps creation order.
    m_subkeys.erase(it);
    return true;
}

QStringList RegistryKey::subkeyNames() const {
    QStringList names;
    names.reserve(qsizetype(m_subkeys.size()));
    for (const RegistryKey& k : m_subkeys)
        names.append(k.name());
    return names;
}

} // namespace kv::platform
