/*
 * Simulates listing active connections. queryActive copies connections into a snapshot that
 * activeCount, entryName and handle read, while connectStatus searches the live list. The queries
 * and statusQueries counters record how often each ran.
 */
#include "platform/fake/FakeRemoteAccess.h"

namespace kv::fake {

bool FakeRemoteAccess::queryActive() {
    ++queries;
    // Compares by count, then position by position on entry and handle only. A changed state or
    // statusFails is not a change, but the same two connections in swapped order are.
    bool changed = connections.size() != m_listed.size();
    for (qsizetype i = 0; !changed && i < connections.size(); ++i)
        changed = !connections.at(i).sameRecord(m_listed.at(i));
    m_listed = connections;
    return changed;
}

QString FakeRemoteAccess::entryName(int position) const {
    // A position outside the snapshot, or at or beyond maxListed, reads as empty.
    if (position < 0 || position >= maxListed || position >= m_listed.size())
        return {};
    return m_listed.at(position).entry;
}

std::int64_t FakeRemoteAccess::handle(int position) const {
    if (position < 0 || position >= maxListed || position >= m_listed.size())
        return 0;
    return m_listed.at(position).handle;
}

Result<platform::RemoteAccess::ConnectionState> FakeRemoteAccess::connectStatus(std::int64_t handle) {
    ++statusQueries;
    // The state as it stands now, which may have moved on since the list was taken.
    for (const Connection& connection : connections) {
        if (connection.handle == handle) {
            if (connection.statusFails)
                return Error::failed(QStringLiteral("status query failed"));
            return connection.state;
        }
    }
    return Error::notFound(QStringLiteral("no such connection"));
}

} // namespace kv::fake
