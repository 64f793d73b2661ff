#pragma once

#include "platform/Result.h"

#include <QString>

#include <cstdint>

namespace kv::platform {

// The dial-up connections that are active right now (dialling or connected), with the
// query the counter makes of them once a second while a dial-up interface exists.
class RemoteAccess {
public:
    // Only this many connections are kept per query; later positions have no name.
    static constexpr int maxListed = 8;

    enum class ConnectionState { Connecting, Connected };

    virtual ~RemoteAccess() = default;

    // Reads the active connections afresh. True when they differ from what the previous
    // query found, in count or in any connection (entry name or handle).
    virtual bool queryActive() = 0;
    // Of the latest query.
    virtual int activeCount() const = 0;
    virtual QString entryName(int position) const = 0; // empty beyond maxListed
    virtual std::int64_t handle(int position) const = 0;

    // The state of the connection with that handle now; an error when it has gone.
    virtual Result<ConnectionState> connectStatus(std::int64_t handle) = 0;
};

} // namespace kv::platform
