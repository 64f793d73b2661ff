/*
 * Splits a command line in one pass: leading blanks are skipped, the program name is read without
 * escapes, then each argument is built character by character while a quoted flag decides whether
 * a blank ends it.
 */
#include "platform/WindowsCommandLine.h"

namespace kv::platform {

namespace {
// Only space and tab separate words; any other whitespace, such as a newline, stays inside an
// argument.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
} // namespace

QStringList splitWindowsCommandLine(QStringView line) {
    QStringList args;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    while (pos < n && isBlank(line[pos]))
        ++pos;
    if (pos == n)
        return args;

    // The program name knows no escapes: a quoted one simply ends at the next quote.
    QString program;
    if (line[pos] == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        // An unclosed quote runs the program name to the end of the line.
        const qsizetype end = close < 0 ? n : close;
        program = line.sliced(pos + 1, end - pos - 1).toString();
        pos = close < 0 ? n : close + 1;
    } else {
        const qsizetype start = pos;
        while (pos < n && !isBlank(line[pos]))
            ++pos;
        program = line.sliced(start, pos - start).toString();
    }
    args.append(program);

    for (;;) {
        while (pos < n && isBlank(line[pos]))
            ++pos;
        if (pos == n)
            break;
        QString arg;
        bool quoted = false;
        while (pos < n && (quoted || !isBlank(line[pos]))) {
            const QChar c = line[pos];
            if (c == QLatin1Char('\\')) {
                // A run of backslashes is counted first; only a following quote makes it an
                // escape, e.g. three backslashes then a quote give one backslash and a literal
                // quote.
                qsizetype count = 0;
                while (pos < n && line[pos] == QLatin1Char('\\')) {
                    ++count;
                    ++pos;
                }
                if (pos < n && line[pos] == QLatin1Char('"')) {
                    arg.append(QString(count / 2, QLatin1Char('\\')));
                    if (count % 2 == 1) {
                        arg.append(QLatin1Char('"'));
                        ++pos;
                    }
                } else {
                    arg.append(QString(count, QLatin1Char('\\')));
                }
            } else if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote gives one literal quote and keeps the quoting
                // open.
                if (quoted && pos + 1 < n && line[pos + 1] == QLatin1Char('"')) {
                    arg.append(QLatin1Char('"'));
                    pos += 2;
                } else {
                    quoted = !quoted;
                    ++pos;
                }
            } else {
                arg.append(c);
                ++pos;
            }
        }
        // An argument may be empty, e.g. a lone pair of quotes gives an empty string.
        args.append(arg);
    }
    return args;
}

} // namespace kv::platform
