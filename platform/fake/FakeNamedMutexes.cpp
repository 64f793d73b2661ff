/*
 * Hands out named locks within the test process: a name is taken while a lock for it exists here
 * or while the test marks it held elsewhere. Each lock shares the set of held names and drops its
 * name when destroyed.
 */
#include "platform/fake/FakeNamedMutexes.h"

namespace kv::fake {

namespace {
class FakeLock final : public platform::NamedMutexLock {
public:
    FakeLock(std::shared_ptr<QSet<QString>> held, QString name)
        : m_held(std::move(held))
        , m_name(std::move(name)) {}
    // The shared set keeps this removal valid even when the lock outlives the FakeNamedMutexes
    // that made it.
    ~FakeLock() override { m_held->remove(m_name); }
    FakeLock(const FakeLock&) = delete;
    FakeLock& operator=(const FakeLock&) = delete;

private:
    std::shared_ptr<QSet<QString>> m_held;
    QString m_name;
};
} // namespace

FakeNamedMutexes::FakeNamedMutexes()
    : m_held(std::make_shared<QSet<QString>>()) {
}
FakeNamedMutexes::~FakeNamedMutexes() = default;

// A name held by this process or marked elsewhere gives null, so a second tryAcquire for the same
// name fails until the first lock is destroyed.
std::unique_ptr<platform::NamedMutexLock> FakeNamedMutexes::tryAcquire(const QString& name) {
    if (isHeld(name))
        return nullptr;
    m_held->insert(name);
    return std::make_unique<FakeLock>(m_held, name);
}

void FakeNamedMutexes::setHeldElsewhere(const QString& name, bool held) {
    if (held)
        m_elsewhere.insert(name);
    else
        m_elsewhere.remove(name);
}

bool FakeNamedMutexes::isHeld(const QString& name) const {
    return m_held->contains(name) || m_elsewhere.contains(name);
}

} // namespace kv::fake
