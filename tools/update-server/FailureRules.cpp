/*
 * Holds two lists of failure rules behind one mutex: rules added in code and rules read from a
 * control file. take answers each request. It rereads the control file, then runs apply over the
 * added rules before the file's rules, so an added rule beats a file rule for the same request.
 * apply adds up every matching delay, keeps the first matching rule of another kind, and counts
 * down the uses of each rule it takes.
 */
#include "FailureRules.h"

#include <QFile>
#include <QMutexLocker>

namespace kv::updateserver {

void FailureRules::add(const FailureRule& rule) {
    const QMutexLocker lock(&m_mutex);
    m_rules.push_back(rule);
}

void FailureRules::clear() {
    const QMutexLocker lock(&m_mutex);
    m_rules.clear();
}

void FailureRules::setControlFile(const QString& path) {
    const QMutexLocker lock(&m_mutex);
    m_controlPath = path;
    // Clearing the remembered content makes the next take parse the new file, even if its bytes
    // equal the old file's.
    m_controlContent.clear();
    m_controlRules.clear();
}

FailureRules::Verdict FailureRules::take(const QString& path, const QString& operation) {
    const QMutexLocker lock(&m_mutex);
    Verdict verdict;
    // The reload happens under the lock, so no concurrent request sees the control rules half
    // replaced.
    verdict.controlFileProblems = reloadControlFile();
    apply(m_rules, path, operation, verdict);
    apply(m_controlRules, path, operation, verdict);
    return verdict;
}

void FailureRules::apply(std::vector<FailureRule>& rules, const QString& path, const QString& operation,
                         Verdict& verdict) {
    for (FailureRule& rule : rules) {
        // times 0 means the rule is used up. The value -1 never reaches 0, because only positive
        // counts are decremented.
        if (rule.times == 0 || !rule.matches(path, operation))
            continue;
        if (rule.action == FailureRule::Action::Delay) {
            verdict.delayMs += rule.delayMs;
        } else if (!verdict.failure) {
            verdict.failure = rule;
        } else {
            continue; // an earlier rule already decides this request; keep this one's uses
        }
        if (rule.times > 0)
            --rule.times;
    }
}

QStringList FailureRules::reloadControlFile() {
    if (m_controlPath.isEmpty())
        return {};
    QFile file(m_controlPath);
    // A missing control file means no failures; it may be written later.
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Unchanged content keeps the parsed rules together with their remaining counts. Any change
    // reparses the file and so resets the counts; its problems are reported only on the request
    // that first sees the change.
    if (content == m_controlContent)
        return {};
    m_controlContent = content;
    m_controlRules.clear();
    QStringList problems;
    for (const QByteArray& rawLine : content.split('\n')) {
        // Trimming drops Windows line endings and leading blanks, so "#" marks a comment wherever
        // the line's first visible character is.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        auto rule = FailureRule::parse(line);
        if (rule)
            m_controlRules.push_back(*rule);
        else
            problems << rule.error().message;
    }
    return problems;
}

} // namespace kv::updateserver
