/*
 * parse makes one pass over the source, tracking the line number. It builds a copy whose comments
 * are replaced by spaces with newlines kept, so offsets and line counts in code() still match the
 * input. Double-quoted and raw string literals are recorded with the line they start on, while
 * character literals are only skipped over. lineAt counts newlines before a position in that copy.
 */
#include "SourceText.h"

namespace kv::tools {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// A quote right after a number is a digit separator (1'000), not the start of a character.
bool isDigitSeparator(const QString& s, qsizetype quote) {
    qsizetype start = quote;
    // Walks back over word characters and quotes. In 1'000'000, from the second quote it reaches
    // '1', a digit, so the quote is a separator. In c = 'x', start stays at the quote and the
    // result is false.
    while (start > 0 && (isWordCharacter(s[start - 1]) || s[start - 1] == u'\''))
        --start;
    return start < quote && s[start].isDigit();
}

} // namespace

SourceText SourceText::parse(const QString& source) {
    SourceText result;
    QString& code = result.m_code;
    code = source;
    const qsizetype size = source.size();
    int line = 1;
    qsizetype i = 0;
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (code[k] != u'\n')
                code[k] = u' ';
        }
    };
    auto countLines = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (source[k] == u'\n')
                ++line;
        }
    };
    while (i < size) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < size && source[i + 1] == u'/') {
            qsizetype end = source.indexOf(u'\n', i);
            if (end < 0)
                end = size;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < size && source[i + 1] == u'*') {
            qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            // An unterminated block comment runs to the end of the text.
            end = end < 0 ? size : end + 2;
            blank(i, end);
            // Block comments may span lines. Line comments stop before their newline, which the
            // last branch counts.
            countLines(i, end);
            i = end;
        } else if (c == u'"' && i > 0 && source[i - 1] == u'R') {
            // R"delimiter( ... )delimiter"
            const qsizetype open = source.indexOf(u'(', i);
            if (open < 0)
                break;
            const QString closing = u')' + source.mid(i + 1, open - i - 1) + u'"';
            qsizetype end = source.indexOf(closing, open);
            end = end < 0 ? size : end + closing.size();
            // For R"x(ab)x" the closing sequence is )x" and the recorded text is ab. Raw strings
            // stay unblanked in code().
            result.m_literals.append({source.mid(open + 1, end - closing.size() - open - 1), line});
            countLines(i, end);
            i = end;
        } else if (c == u'"' || (c == u'\'' && !isDigitSeparator(source, i))) {
            qsizetype k = i + 1;
            while (k < size && source[k] != c && source[k] != u'\n')
                k += source[k] == u'\\' ? 2 : 1;
            if (c == u'"')
                result.m_literals.append({source.mid(i + 1, k - i - 1), line});
            i = k + 1;
        } else {
            if (c == u'\n')
                ++line;
            ++i;
        }
    }
    return result;
}

int SourceText::lineAt(qsizetype position) const {
    // Blanking keeps every newline, so counting in the blanked copy gives the same line as in the
    // source.
    return int(QStringView(m_code).left(position).count(u'\n')) + 1;
}

} // namespace kv::tools
