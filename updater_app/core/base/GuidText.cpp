/*
 * Creates GUIDs in the registry's braced text form and checks text against that form.
 */
#include "updater_app/core/base/GuidText.h"

#include <QUuid>

namespace kv::updater {

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString NewGuidString() {
    const QUuid id = QUuid::createUuid();
    // A null result is reported as an empty string.
    if (id.isNull())
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}

bool isBracedGuid(const QString& text) {
    static constexpr qsizetype length = 38;
    if (text.size() != length || text.front() != u'{' || text.back() != u'}')
        return false;
    for (qsizetype i = 1; i < length - 1; ++i) {
        const QChar c = text.at(i);
        // Counting the opening brace as 0, these positions hold the hyphens after the 8, 4, 4 and
        // 4 digit groups; every other inner position must be a hex digit.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != u'-')
                return false;
        } else if (!isHexDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace kv::updater
