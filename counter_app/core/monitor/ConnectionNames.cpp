/*
 * Compares connection names by exact equality after trimming, and platform texts with only ASCII A
 * to Z folded, walking both texts one character at a time.
 */
#include "counter_app/core/monitor/ConnectionNames.h"

#include "platform/TextRules.h"

namespace kv::ConnectionNames {

namespace {
char16_t folded(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u - u'A' + u'a') : u;
}

// The caller keeps offset plus part's size within text; sameText and containsText check this
// before calling.
bool sameAt(QStringView text, qsizetype offset, QStringView part) {
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (folded(text.at(offset + i)) != folded(part.at(i)))
            return false;
    }
    return true;
}
} // namespace

QStringView trimmed(QStringView text) {
    return platform::trimmedText(text);
}

bool sameName(QStringView a, QStringView b) {
    return trimmed(a) == trimmed(b);
}

bool sameText(QStringView a, QStringView b) {
    return a.size() == b.size() && sameAt(a, 0, b);
}

bool containsText(QStringView text, QStringView part) {
    // An empty part matches at offset 0, so it is found in any text, even an empty one.
    for (qsizetype offset = 0; offset + part.size() <= text.size(); ++offset) {
        if (sameAt(text, offset, part))
            return true;
    }
    return false;
}

} // namespace kv::ConnectionNames
