#include "updater_app/core/install/NameText.h"

#include <QStringDecoder>

#include <utility>

namespace kv::updater::nametext {

namespace {

constexpr char32_t invalid = 0xFFFFFFFF;

bool isUnsafe(char32_t c) {
    if (c == invalid)
        return true; // a surrogate without its partner
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true; // C0, DEL, C1
    switch (c) {
    case 0x061C: // arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0xFFFD: // replacement character: the decoder met bytes that were no UTF-8
        return true;
    default:
        break;
    }
    return (c >= 0x202A && c <= 0x202E)     // embeddings, overrides, pop
           || (c >= 0x2066 && c <= 0x2069); // isolates
}

// The code point at `at` and how many UTF-16 units it takes; `invalid` for a surrogate
// without its partner.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype at) {
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(at + 1)), 2};
    if (c.isSurrogate())
        return {invalid, 1};
    return {c.unicode(), 1};
}

} // namespace

bool hasUnsafeCharacter(QStringView text) {
    for (qsizetype at = 0; at < text.size();) {
        const auto [c, length] = codePointAt(text, at);
        if (isUnsafe(c))
            return true;
        at += length;
    }
    return false;
}

QString visible(QStringView text) {
    QString shown;
    for (qsizetype at = 0; at < text.size();) {
        const auto [c, length] = codePointAt(text, at);
        if (isUnsafe(c)) {
            const uint unit = c == invalid ? text.at(at).unicode() : uint(c);
            shown += QStringLiteral("\\u{") + QString::number(unit, 16).toUpper().rightJustified(4, u'0') + u'}';
        } else {
            shown += text.sliced(at, length);
        }
        at += length;
    }
    return shown;
}

std::optional<QString> fromStrictUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace kv::updater::nametext
