#pragma once

#include "platform/SystemShutdown.h"

#include <QList>

namespace kv::fake {

// Records what the program asked for; refuses it when the test says so.
class FakeSystemShutdown final : public platform::SystemShutdown {
public:
    Result<void> end(Action action) override {
        m_requested.append(action);
        if (m_refusing)
            return Error::accessDenied(QStringLiteral("refused"));
        return {};
    }

    const QList<Action>& requested() const { return m_requested; }
    void setRefusing(bool refusing) { m_refusing = refusing; }

private:
    QList<Action> m_requested;
    bool m_refusing = false;
};

} // namespace kv::fake
