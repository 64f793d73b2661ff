#pragma once

#include "platform/Elevation.h"
#include "platform/fake/FakeElevatedRun.h"

#include <QList>
#include <QPointer>

namespace kv::fake {

// polkit's answer as the test sets it; every request is recorded instead of run. A started
// run goes on until the test ends it.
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
    Result<std::unique_ptr<platform::ElevatedRun>> startElevated(const QString& program,
                                                                 const QStringList& arguments) override {
        m_started.append({program, arguments});
        if (m_availability == Availability::NoPkexec)
            return Error::notFound(QStringLiteral("pkexec is not installed"));
        if (m_availability == Availability::NoAuthority)
            return Error::failed(QStringLiteral("no polkit authority"));
        auto run = std::make_unique<FakeElevatedRun>(m_leftRunning);
        m_lastRun = run.get();
        return std::unique_ptr<platform::ElevatedRun>(std::move(run));
    }
    std::optional<uint> requestingUser() const override { return m_requestingUser; }

    void setAdministrator(bool administrator) { m_administrator = administrator; }
    void setAvailability(Availability availability) { m_availability = availability; }
    // What the next requests give: the program's exit code, or polkit's refusal.
    void setAnswer(Result<int> answer) { m_answer = std::move(answer); }
    void setRequestingUser(std::optional<uint> uid) { m_requestingUser = uid; }
    const QList<Request>& requests() const { return m_requests; }
    const QList<Request>& started() const { return m_started; }
    // The newest started run while it exists.
    FakeElevatedRun* lastRun() const { return m_lastRun.data(); }
    // Runs that were let go of before they ended.
    int leftRunning() const { return m_leftRunning; }

private:
    bool m_administrator = true;
    Availability m_availability = Availability::Available;
    Result<int> m_answer = 0;
    std::optional<uint> m_requestingUser;
    QList<Request> m_requests;
    QList<Request> m_started;
    QPointer<FakeElevatedRun> m_lastRun;
    int m_leftRunning = 0;
};

} // namespace kv::fake
