/*
 * Turns program arguments into an Exec line, escapes string values for a key file, and reads back
 * the keys of the [Desktop Entry] group. Writing takes two steps: desktopExecLine quotes the
 * arguments, then escapeDesktopValue escapes the whole line as a value. Reading splits the text
 * into lines, keeps only keys inside that group, and unescapes each value with the same escapes in
 * reverse.
 */
#include "platform/linux/DesktopEntryFormat.h"

#include <algorithm>

namespace kv::platform {

namespace {
bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

QString quoteArgument(const QString& arg) {
    QString out;
    // An empty argument is quoted too, so it stays one argument instead of vanishing; for example
    // a b$ becomes "a b\$", while an argument with no reserved character passes unquoted.
    const bool needsQuotes = arg.isEmpty() || std::any_of(arg.begin(), arg.end(), isReserved);
    if (needsQuotes)
        out.append(QLatin1Char('"'));
    for (QChar c : arg) {
        if (needsQuotes &&
            (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            out.append(QLatin1Char('\\'));
        out.append(c);
        // Every % is doubled whether or not the argument is quoted, so 50% becomes 50%% and the
        // launcher sees no field code.
        if (c == QLatin1Char('%'))
            out.append(QLatin1Char('%'));
    }
    if (needsQuotes)
        out.append(QLatin1Char('"'));
    return out;
}

QString unescapeDesktopValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as written.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        switch (value[++i].unicode()) {
        case u's':
            out.append(QLatin1Char(' '));
            break;
        case u'n':
            out.append(QLatin1Char('\n'));
            break;
        case u't':
            out.append(QLatin1Char('\t'));
            break;
        case u'r':
            out.append(QLatin1Char('\r'));
            break;
        case u'\\':
            out.append(QLatin1Char('\\'));
            break;
        default: // not an escape of the format: keep it as written
            out.append(c);
            out.append(value[i]);
        }
    }
    return out;
}
} // namespace

QString escapeDesktopValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
        case u'\\':
            out.append(QLatin1StringView("\\\\"));
            break;
        case u'\n':
            out.append(QLatin1StringView("\\n"));
            break;
        case u'\t':
            out.append(QLatin1StringView("\\t"));
            break;
        case u'\r':
            out.append(QLatin1StringView("\\r"));
            break;
        case u' ':
            // Only a blank at the start needs \s, because the reader strips leading blanks from a
            // value; " a b" is written as "\sa b".
            if (i == 0) {
                out.append(QLatin1StringView("\\s"));
                break;
            }
            out.append(c);
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString desktopExecLine(const QStringList& argv) {
    QStringList quoted;
    quoted.reserve(argv.size());
    for (const QString& arg : argv)
        quoted.append(quoteArgument(arg));
    return quoted.join(QLatin1Char(' '));
}

QHash<QString, QString> readDesktopEntryGroup(QByteArrayView data) {
    QHash<QString, QString> keys;
    const QString text = QString::fromUtf8(data);
    bool inGroup = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Any other group header ends the group, and a later [Desktop Entry] header starts
            // collecting again.
            inGroup = trimmed == QLatin1StringView("[Desktop Entry]");
            continue;
        }
        // The equals sign is found in the untrimmed line; the key is trimmed, while the value
        // loses only its leading spaces and tabs and keeps trailing blanks.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq < 0)
            continue;
        const QString key = line.first(eq).trimmed().toString();
        QStringView value = line.mid(eq + 1);
        while (value.startsWith(QLatin1Char(' ')) || value.startsWith(QLatin1Char('\t')))
            value = value.mid(1);
        // When a key repeats, the first value is kept.
        if (!keys.contains(key))
            keys.insert(key, unescapeDesktopValue(value));
    }
    return keys;
}

} // namespace kv::platform
