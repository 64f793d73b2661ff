#pragma once

#include "platform/NamedMutex.h"

#include <QSet>

#include <memory>

namespace kv::fake {

// Mutexes within the test process. A name marked as held elsewhere stands for another
// running instance.
class FakeNamedMutexes final : public platform::NamedMutexes {
public:
    FakeNamedMutexes();
    ~FakeNamedMutexes() override;

    std::unique_ptr<platform::NamedMutexLock> tryAcquire(const QString& name) override;

    void setHeldElsewhere(const QString& name, bool held);
    bool isHeld(const QString& name) const; // by this process or elsewhere

private:
    // Shared with the locks handed out, which may outlive this object in a test.
    std::shared_ptr<QSet<QString>> m_held;
    QSet<QString> m_elsewhere;
};

} // namespace kv::fake
