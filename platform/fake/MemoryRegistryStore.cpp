/*
 * Keeps a machine hive and a user hive in memory, each with its own write flag. read returns a
 * copy of the chosen hive, and modify runs a change on a copy and stores it back only when the
 * hive is writable and the change succeeds.
 */
#include "platform/fake/MemoryRegistryStore.h"

namespace kv::fake {

using platform::Hive;
using platform::RegistryHive;

Result<RegistryHive> MemoryRegistryStore::read(Hive which) const {
    // Any value other than LocalMachine selects the user hive.
    return which == Hive::LocalMachine ? m_machine : m_user;
}

Result<void> MemoryRegistryStore::modify(Hive which, const Change& change) {
    if (!mayWrite(which))
        return Error::accessDenied(platform::hiveRootName(which) + QStringLiteral(": no write access"));
    // Changed on a copy, so a failing change leaves the hive as it was.
    RegistryHive copy = hive(which);
    if (Result<void> changed = change(copy); !changed)
        return changed;
    hive(which) = std::move(copy);
    return {};
}

bool MemoryRegistryStore::mayWrite(Hive which) const {
    return which == Hive::LocalMachine ? m_machineWritable : m_userWritable;
}

void MemoryRegistryStore::setWritable(Hive which, bool writable) {
    (which == Hive::LocalMachine ? m_machineWritable : m_userWritable) = writable;
}

RegistryHive& MemoryRegistryStore::hive(Hive which) {
    return which == Hive::LocalMachine ? m_machine : m_user;
}

} // namespace kv::fake
