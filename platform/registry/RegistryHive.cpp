/*
 * Turns backslash paths into lists of checked key names and walks the key tree from the root by
 * such lists. Lookups stop at the first missing name, creation adds each missing level, and
 * removal finds the parent and drops one subkey together with its subtree.
 */
#include "platform/registry/RegistryHive.h"

namespace kv::platform {

bool RegistryHive::isValidKeyName(QStringView name) {
    // Empty names come from doubled backslashes in splitPath; length counts UTF-16 units.
    if (name.isEmpty() || name.size() > MaxKeyNameLength)
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

Result<QStringList> RegistryHive::splitPath(QStringView path) {
    // Only one backslash is stripped at each end, so "\\a" leaves an empty first name and is
    // refused below.
    if (path.startsWith(QLatin1Char('\\')))
        path = path.mid(1);
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    QStringList names;
    // An empty path or a lone backslash gives no names, which findKey resolves to the root.
    if (path.isEmpty())
        return names;
    for (QStringView name : path.split(QLatin1Char('\\'))) {
        if (!isValidKeyName(name))
            return Error::failed(QStringLiteral("invalid key name \"%1\" in \"%2\"").arg(name, path));
        names.append(name.toString());
    }
    // Depth is checked only after every name has passed, so a bad name is reported before excess
    // depth.
    if (names.size() > MaxDepth)
        return Error::failed(QStringLiteral("key path nested deeper than %1 keys").arg(MaxDepth));
    return names;
}

const RegistryKey* RegistryHive::findKey(const QStringList& path) const {
    const RegistryKey* key = &m_root;
    for (const QString& name : path) {
        key = key->subkey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryKey* RegistryHive::findKey(const QStringList& path) {
    return const_cast<RegistryKey*>(std::as_const(*this).findKey(path));
}

RegistryKey& RegistryHive::createKey(const QStringList& path) {
    RegistryKey* key = &m_root;
    for (const QString& name : path)
        key = &key->addSubkey(name);
    return *key;
}

bool RegistryHive::removeKey(const QStringList& path) {
    if (path.isEmpty())
        return false;
    // For a one-name path, first(0) is empty, so the parent is the root.
    RegistryKey* parent = findKey(path.first(path.size() - 1));
    return parent && parent->removeSubkey(path.last());
}

} // namespace kv::platform
