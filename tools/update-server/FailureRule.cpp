/*
 * Turns one text rule into a FailureRule and decides which requests it concerns. parse splits the
 * line into words, removes a trailing xN count first, then reads the action and its argument.
 * matches compares the rule's target with a request's path or its SOAP operation name.
 */
#include "FailureRule.h"

#include <QRegularExpression>

namespace kv::updateserver {

Result<FailureRule> FailureRule::parse(const QString& line) {
    // simplified() collapses runs of whitespace, tabs included, so "delay   200" splits into the
    // same two words as "delay 200".
    QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return Error::badFormat(QStringLiteral("\"%1\": a rule is TARGET ACTION [ARGUMENT] [xN]").arg(line));

    FailureRule rule;
    static const QRegularExpression timesPattern(QStringLiteral("^x([0-9]+)$"));
    // An xN is looked for only after the first two words. So "* drop x3" gets 3 uses, while in "*
    // x3" the x3 is read as the action; "* status 503 x2" gets 2 uses and argument 503.
    if (words.size() > 2) {
        const auto match = timesPattern.match(words.last());
        if (match.hasMatch()) {
            // "x0" parses to 0 uses, and apply then skips the rule as already used up.
            rule.times = match.captured(1).toInt();
            words.removeLast();
        }
    }
    rule.target = words.at(0);
    const QString action = words.at(1).toLower();
    // The remaining words are rejoined with single spaces, so a fault text may hold several words.
    const QString argument = words.mid(2).join(QLatin1Char(' '));
    bool numeric = true;
    if (action == QLatin1String("status")) {
        rule.action = Action::Status;
        rule.status = argument.toInt(&numeric);
        // Only codes 100 to 599 pass. "status" with no argument fails toInt and is rejected.
        numeric = numeric && rule.status >= 100 && rule.status <= 599;
    } else if (action == QLatin1String("fault")) {
        rule.action = Action::Fault;
        rule.faultText = argument.isEmpty() ? QStringLiteral("Injected fault") : argument;
    } else if (action == QLatin1String("delay")) {
        rule.action = Action::Delay;
        rule.delayMs = argument.toInt(&numeric);
        numeric = numeric && rule.delayMs >= 0;
    } else if (action == QLatin1String("drop")) {
        rule.action = Action::Drop;
    } else {
        return Error::badFormat(QStringLiteral("\"%1\": unknown action \"%2\"").arg(line, action));
    }
    if (!numeric)
        return Error::badFormat(
            QStringLiteral("\"%1\": \"%2\" is no valid argument for %3").arg(line, argument, action));
    return rule;
}

bool FailureRule::matches(const QString& path, const QString& operation) const {
    if (target == QLatin1String("*"))
        return true;
    // A target that starts with "/" is a path. "/wsdl/" matches "/wsdl/x" as well as itself, while
    // "/wsdl" matches only itself.
    if (target.startsWith(QLatin1Char('/')))
        return path == target || (target.endsWith(QLatin1Char('/')) && path.startsWith(target));
    // Any other target is a SOAP operation name, and a request with no operation never matches it.
    return !operation.isEmpty() && operation == target;
}

} // namespace kv::updateserver
