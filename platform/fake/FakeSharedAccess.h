#pragma once

#include "platform/SharedAccess.h"

#include <QStringList>

namespace kv::fake {

// Records every item it was asked to share; fails when the test says so.
class FakeSharedAccess final : public platform::SharedAccess {
public:
    Result<void> grantUsersChangeAccess(const QString& path) override {
        m_granted.append(path);
        if (m_fail)
            return Error::accessDenied(path + QStringLiteral(": not the owner"));
        return {};
    }

    const QStringList& granted() const { return m_granted; }
    void clear() { m_granted.clear(); }
    void setFailing(bool fail) { m_fail = fail; }

private:
    QStringList m_granted;
    bool m_fail = false;
};

} // namespace kv::fake
