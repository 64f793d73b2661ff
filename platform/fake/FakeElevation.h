#pragma once

#include "platform/Elevation.h"

#include <QList>

namespace kv::fake {

// polkit's answer as the test sets it; every request is recorded instead of run.
class FakeElevation final : public platform::Elevation {
public:
    struct Request {
        QString program;
        QStringList arguments;
        bool operator==(const Request&) const = default;
    };

    bool isAdministrator() const override { return m_administrator; }
    Availability availability() const override { return m_availability; }
    Result<int> runElevated(const QString& program, const QStringList& arguments) override {
        m_requests.append({program, arguments});
        if (m_availability == Availability::NoPkexec)
            return Error::notFound(QStringLiteral("pkexec is not installed"));
        if (m_availability == Availability::NoAuthority)
            return Error::failed(QStringLiteral("no polkit authority"));
        return m_answer;
    }
    std::optional<uint> requestingUser() const override { return m_requestingUser; }

    void setAdministrator(bool administrator) { m_administrator = administrator; }
    void setAvailability(Availability availability) { m_availability = availability; }
    // What the next requests give: the program's exit code, or polkit's refusal.
    void setAnswer(Result<int> answer) { m_answer = std::move(answer); }
    void setRequestingUser(std::optional<uint> uid) { m_requestingUser = uid; }
    const QList<Request>& requests() const { return m_requests; }

private:
    bool m_administrator = true;
    Availability m_availability = Availability::Available;
    Result<int> m_answer = 0;
    std::optional<uint> m_requestingUser;
    QList<Request> m_requests;
};

} // namespace kv::fake
