#pragma once

#include "FailureRule.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>

#include <optional>
#include <vector>

namespace kv::updateserver {

// The failures the server has been told to produce: rules given at start or added by a
// test, and the rules of a control file that is read again for every request, so a test
// that runs the server as a process changes them while it runs. A changed control file
// starts its rules' counts anew.
class FailureRules final {
    Q_DISABLE_COPY_MOVE(FailureRules)

public:
    struct Verdict {
        int delayMs = 0;                    // wait this long before anything else
        std::optional<FailureRule> failure; // then fail like this instead of answering
        QStringList controlFileProblems;    // lines of a control file just read that are no rules
    };

    FailureRules() = default;

    void add(const FailureRule& rule);
    void clear();
    void setControlFile(const QString& path);

    // What to do with this request. Consumes one use of every rule it applies: all matching
    // delays, and the first matching rule of another kind.
    Verdict take(const QString& path, const QString& operation);

private:
    QStringList reloadControlFile();
    static void apply(std::vector<FailureRule>& rules, const QString& path, const QString& operation, Verdict& verdict);

    QMutex m_mutex;
    std::vector<FailureRule> m_rules;
    QString m_controlPath;
    QByteArray m_controlContent;
    std::vector<FailureRule> m_controlRules;
};

} // namespace kv::updateserver
