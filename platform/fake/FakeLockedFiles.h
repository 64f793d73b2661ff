#pragma once

#include "platform/LockedFiles.h"

#include <QSet>

namespace kv::fake {

// Locks exactly the paths the test names.
class FakeLockedFiles final : public platform::LockedFiles {
public:
    bool isLocked(const QString& path) const override { return m_locked.contains(path); }

    void lock(const QString& path) { m_locked.insert(path); }

private:
    QSet<QString> m_locked;
};

} // namespace kv::fake
