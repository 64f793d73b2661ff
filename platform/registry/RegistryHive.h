#pragma once

#include "platform/Result.h"
#include "platform/registry/RegistryKey.h"

#include <QStringList>

namespace kv::platform {

// The whole content of one hive in memory: a tree of keys below a nameless root. Paths
// are lists of key names from the root; RegistryHive::splitPath makes them from the
// backslash form. A value type: a copy is an independent snapshot.
class RegistryHive {
public:
    // Limits of the original platform; they also keep a hand-edited hive from nesting
    // deep enough to exhaust the stack of the recursive walks.
    static constexpr qsizetype MaxDepth = 512;
    static constexpr qsizetype MaxKeyNameLength = 255;

    // "Software\Maker\Program" -> its key names. One leading and one trailing backslash
    // are ignored; an empty name ("a\\b"), a name longer than the limit, one holding a
    // control character (which no hive file line could carry) and a path deeper than
    // the limit are refused.
    static Result<QStringList> splitPath(QStringView path);
    static bool isValidKeyName(QStringView name);

    RegistryKey& root() { return m_root; }
    const RegistryKey& root() const { return m_root; }

    const RegistryKey* findKey(const QStringList& path) const;
    RegistryKey* findKey(const QStringList& path);
    // The key at the path, created with every missing parent.
    RegistryKey& createKey(const QStringList& path);
    // Removes the key with its whole subtree; false when it does not exist. The root
    // itself cannot be removed.
    bool removeKey(const QStringList& path);

    friend bool operator==(const RegistryHive&, const RegistryHive&) = default;

private:
    RegistryKey m_root;
};

} // namespace kv::platform
