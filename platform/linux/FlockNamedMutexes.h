#pragma once

#include "platform/NamedMutex.h"

namespace kv::platform {

// A named mutex is an exclusive flock on "<runtime folder>/<name>.lock", held for the
// life of the lock object. The kernel drops it when the process dies, so a crashed
// instance never blocks the next start.
class FlockNamedMutexes final : public NamedMutexes {
public:
    std::unique_ptr<NamedMutexLock> tryAcquire(const QString& name) override;

    // The lock file's name for a mutex name: safe as one path component.
    static QString lockFileName(const QString& name);
};

} // namespace kv::platform
