#pragma once

#include "platform/RemoteAccess.h"

#include <QList>

namespace kv::fake {

// Active dial-up connections as the test sets them. Each query compares the connections
// with those of the previous query, as the real one does.
class FakeRemoteAccess final : public platform::RemoteAccess {
public:
    struct Connection {
        QString entry;
        std::int64_t handle = 0;
        ConnectionState state = ConnectionState::Connected;
        bool statusFails = false; // the status query of this connection reports an error

        bool sameRecord(const Connection& other) const { return entry == other.entry && handle == other.handle; }
    };

    bool queryActive() override;
    int activeCount() const override { return static_cast<int>(m_listed.size()); }
    QString entryName(int position) const override;
    std::int64_t handle(int position) const override;
    Result<ConnectionState> connectStatus(std::int64_t handle) override;

    QList<Connection> connections; // what the next query finds
    int queries = 0;
    int statusQueries = 0;

private:
    QList<Connection> m_listed;
};

} // namespace kv::fake
