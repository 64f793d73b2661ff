#pragma once

#include <QtGlobal>

#include <spawn.h>

namespace kv::platform {

// The posix_spawn attributes of every child we start: the default signal handling and an
// empty mask, whatever the starting program has set up for itself.
class SpawnAttributes final {
    Q_DISABLE_COPY_MOVE(SpawnAttributes)

public:
    // extraFlags: POSIX_SPAWN_* flags beyond those for the signals.
    explicit SpawnAttributes(short extraFlags = 0);
    ~SpawnAttributes();

    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

} // namespace kv::platform
