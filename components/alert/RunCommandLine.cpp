/*
 * Splits a command line into a program and its parameters, either by a leading double-quoted
 * program or at the first blank, and returns nothing when the input cannot be split.
 */
#include "components/alert/RunCommandLine.h"

namespace kv {

std::optional<RunCommandLine> RunCommandLine::split(const QString& commandLine) {
    if (commandLine.isEmpty())
        return std::nullopt;
    if (commandLine.front() == QLatin1Char('"')) {
        const qsizetype closing = commandLine.indexOf(QLatin1Char('"'), 1);
        if (closing < 0)
            return std::nullopt;
        // For "a b" -x, closing is 4: the program is a b and the parameters start at 6; a quote
        // that ends the line yields empty parameters.
        return RunCommandLine{commandLine.mid(1, closing - 1), commandLine.mid(closing + 2)};
    }
    const qsizetype blank = commandLine.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return RunCommandLine{commandLine, QString()};
    return RunCommandLine{commandLine.left(blank), commandLine.mid(blank + 1)};
}

} // namespace kv
