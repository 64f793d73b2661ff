#pragma once

#include "platform/SharedAccess.h"

#include <QStringList>

#include <mutex>

namespace kv::fake {

// Records every item it was asked to share; fails when the test says so. Callable from
// any thread, as the real one is.
class FakeSharedAccess final : public platform::SharedAccess {
public:
    Result<void> grantUsersChangeAccess(const QString& path) override {
        const std::lock_guard lock(m_mutex);
        m_granted.append(path);
        if (m_fail)
            return Error::accessDenied(path + QStringLiteral(": not the owner"));
        return {};
    }

    QStringList granted() const {
        const std::lock_guard lock(m_mutex);
        return m_granted;
    }
    void clear() {
        const std::lock_guard lock(m_mutex);
        m_granted.clear();
    }
    void setFailing(bool fail) {
        const std::lock_guard lock(m_mutex);
        m_fail = fail;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_granted;
    bool m_fail = false;
};

} // namespace kv::fake
