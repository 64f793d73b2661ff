/*
 * Keeps autostart entries per hive and kind in memory, each list sorted by name without case.
 * Write permission can be switched for the machine hive and for the user hive. Reads ignore
 * permission, while set and remove check mayWrite first and refuse before touching any data.
 */
#include "platform/fake/MemoryAutostartEntries.h"

#include <algorithm>

namespace kv::fake {

using platform::Hive;

namespace {
QString describe(Hive hive, const QString& name) {
    return platform::hiveRootName(hive) + QStringLiteral(" autostart value \"") + name + QLatin1Char('"');
}

// The lambda holds name by reference, so it must be used while the caller's name lives, as each
// call here does.
auto byName(const QString& name) {
    return [&name](const platform::AutostartEntries::Entry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    };
}
} // namespace

Result<QList<MemoryAutostartEntries::Entry>> MemoryAutostartEntries::list(Hive hive, Kind kind) const {
    const auto it = m_entries.find({hive, kind});
    // A slot never written reads as an empty list and is not created.
    return it == m_entries.end() ? QList<Entry>() : it->second;
}

Result<QString> MemoryAutostartEntries::commandLine(Hive hive, Kind kind, const QString& name) const {
    const auto it = m_entries.find({hive, kind});
    if (it != m_entries.end()) {
        const auto entry = std::find_if(it->second.cbegin(), it->second.cend(), byName(name));
        if (entry != it->second.cend())
            return entry->commandLine;
    }
    return Error::notFound(describe(hive, name) + QStringLiteral(" does not exist"));
}

Result<void> MemoryAutostartEntries::set(Hive hive, Kind kind, const QString& name, const QString& commandLine) {
    if (!mayWrite(hive))
        return Error::accessDenied(describe(hive, name) + QStringLiteral(": no write access"));
    QList<Entry>& entries = m_entries[{hive, kind}];
    // Removing any case-insensitive match first keeps one entry per name. Setting app after App
    // leaves only app, with the new command line.
    entries.removeIf(byName(name));
    entries.append({name, commandLine});
    // Sorting after each set keeps list in name order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return {};
}

Result<void> MemoryAutostartEntries::remove(Hive hive, Kind kind, const QString& name) {
    if (!mayWrite(hive))
        return Error::accessDenied(describe(hive, name) + QStringLiteral(": no write access"));
    // operator[] may create an empty slot here; when nothing is removed, the result is not found.
    if (m_entries[{hive, kind}].removeIf(byName(name)) == 0)
        return Error::notFound(describe(hive, name) + QStringLiteral(" does not exist"));
    return {};
}

bool MemoryAutostartEntries::mayWrite(Hive hive) const {
    // Only LocalMachine uses the machine flag; every other hive follows the user flag.
    return hive == Hive::LocalMachine ? m_machineWritable : m_userWritable;
}

void MemoryAutostartEntries::setWritable(Hive hive, bool writable) {
    (hive == Hive::LocalMachine ? m_machineWritable : m_userWritable) = writable;
}

} // namespace kv::fake
