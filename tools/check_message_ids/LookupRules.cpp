/*
 * Parses the rules file line by line into LookupRules. Blank lines and lines starting with # are
 * skipped, and every other line is split on spaces and must be a program, derive or ids line. The
 * first line that fits none of these stops reading, returning nullopt with "path:line: " and the
 * reason in error.
 */
#include "LookupRules.h"

#include <QFile>

namespace kv::tools {

std::optional<LookupRules> LookupRules::read(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    LookupRules rules;
    // Every physical line is counted, including skipped ones, so the numbers kept in Derived and
    // Listed and used in messages match the file.
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        const QString where = path + u':' + QString::number(line) + QStringLiteral(": ");
        if (words[0] == u"program" && words.size() == 3) {
            rules.programs.append({words[1], words[2]});
        } else if (words[0] == u"derive" && words.size() >= 4) {
            // The pattern is the rest of the line and may hold blanks.
            static const QRegularExpression fields(QStringLiteral("^\\S+\\s+\\S+\\s+\\S+\\s+(.*)$"));
            // The expression skips the first three words (derive, path, prefix) and keeps the
            // rest. For "derive src/a.cpp T_Main. tr\("(\w+) x"\)" it captures tr\("(\w+) x"\)
            // with its blank.
            QRegularExpression pattern(fields.match(text).captured(1));
            // Exactly one group is required because collectUses appends prefix plus captured group
            // 1 for each match.
            if (!pattern.isValid() || pattern.captureCount() != 1) {
                *error = where + QStringLiteral("the pattern needs to be valid, with one group");
                return std::nullopt;
            }
            rules.derived.append({words[1], words[2], pattern, line});
        } else if (words[0] == u"ids" && words.size() >= 3) {
            rules.listed.append({words[1], words.mid(2), line});
        } else {
            *error = where + QStringLiteral("expected program, derive or ids");
            return std::nullopt;
        }
    }
    return rules;
}

} // namespace kv::tools
