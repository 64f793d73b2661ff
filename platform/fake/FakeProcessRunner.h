#pragma once

#include "platform/ProcessRunner.h"

#include <QList>

namespace kv::fake {

// Records each run instead of starting anything; ends every run with the exit code the
// test sets, or fails it as for a program that does not exist.
class FakeProcessRunner final : public platform::ProcessRunner {
public:
    struct Run {
        QString program;
        QStringList arguments;
        bool verified = false;
        bool operator==(const Run&) const = default;
    };

    Result<int> runAndWait(const QString& program, const QStringList& arguments) override {
        return record({program, arguments, false});
    }
    Result<int> runVerifiedAndWait(const platform::VerifiedProgram& program, const QStringList& arguments) override {
        return record({program.path(), arguments, true});
    }

    const QList<Run>& runs() const { return m_runs; }
    void setExitCode(int code) { m_exitCode = code; }
    void setFailing(bool failing) { m_failing = failing; }

private:
    Result<int> record(Run run) {
        m_runs.append(run);
        if (m_failing)
            return Error::notFound(QStringLiteral("%1 cannot be started").arg(run.program));
        return m_exitCode;
    }

    QList<Run> m_runs;
    int m_exitCode = 0;
    bool m_failing = false;
};

} // namespace kv::fake
