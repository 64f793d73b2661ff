#pragma once

#include "platform/ProgramStarter.h"

#include <QList>

namespace kv::fake {

// Records what would be started instead of starting it.
class FakeProgramStarter final : public platform::ProgramStarter {
public:
    struct Started {
        QString program;
        QString parameters;
        bool operator==(const Started&) const = default;
    };

    Result<void> start(const QString& program, const QString& parameters) override {
        m_started.append({program, parameters});
        if (m_failing)
            return Error::notFound(QStringLiteral("%1 cannot be started").arg(program));
        return {};
    }

    const QList<Started>& started() const { return m_started; }
    void clear() { m_started.clear(); }
    // Every later start fails, as for a program that does not exist.
    void setFailing(bool failing) { m_failing = failing; }

private:
    QList<Started> m_started;
    bool m_failing = false;
};

} // namespace kv::fake
