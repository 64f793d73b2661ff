#pragma once

#include <QString>

#include <memory>

namespace kv::platform {

// A held named mutex; released when destroyed.
class NamedMutexLock {
public:
    virtual ~NamedMutexLock() = default;
};

// Named mutexes, local to the login session: the one-instance rule of the programs.
class NamedMutexes {
public:
    virtual ~NamedMutexes() = default;
    // The lock when no other process holds a mutex of this name, else null.
    virtual std::unique_ptr<NamedMutexLock> tryAcquire(const QString& name) = 0;
};

} // namespace kv::platform
