#include "counter_app/core/text/ByteFormatter.h"

namespace kv {

namespace {

constexpr int megabyteShift = 20;
constexpr int gigabyteShift = 30;
constexpr qint64 lcdGigabytesFrom = qint64{1000} << megabyteShift;

struct Layout {
    int integerDigits; // at least this many, leading zeros included
    int decimals;
    const char* unit; // what follows the digits: " M", "G", ...
};

quint64 powerOfTen(int exponent) {
    quint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// bytes / 2^shift written with the layout's digits. The quotient is worked out in whole
// numbers, so a count that lies exactly half-way rounds away from zero, as the displays
// always have, and no count is ever off by the binary error of a floating division.
QString format(qint64 bytes, int shift, const Layout& layout, const QString& suffix) {
    const bool negative = bytes < 0;
    const quint64 magnitude = negative ? 0 - quint64(bytes) : quint64(bytes);
    const quint64 scale = powerOfTen(layout.decimals);
    const quint64 mask = (quint64{1} << shift) - 1;

    const quint64 fraction = (magnitude & mask) * scale;
    quint64 scaled = (magnitude >> shift) * scale + (fraction >> shift);
    if (((fraction & mask) << 1) > mask)
        ++scaled;

    QString text;
    if (negative && scaled != 0)
        text += QLatin1Char('-');
    text += QString::number(scaled / scale).rightJustified(layout.integerDigits, QLatin1Char('0'));
    if (layout.decimals > 0) {
        text += QLatin1Char('.');
        text += QString::number(scaled % scale).rightJustified(layout.decimals, QLatin1Char('0'));
    }
    text += QLatin1String(layout.unit);
    text += suffix;
    return text;
}

} // namespace

ByteFormatter ByteFormatter::counterUnits() {
    return {QStringLiteral("Byte"), QStringLiteral("B")};
}

QString ByteFormatter::FormatBytes(qint64 bytes) const {
    if (bytes >= qint64{1} << gigabyteShift)
        return format(bytes, gigabyteShift, {1, 2, " G"}, m_unitLetter);
    return format(bytes, megabyteShift, {1, 2, " M"}, m_unitLetter);
}

QString ByteFormatter::FormatBytesLCD(qint64 bytes) const {
    if (bytes >= lcdGigabytesFrom)
        return format(bytes, gigabyteShift, {3, 1, "G"}, m_unitLetter);
    return format(bytes, megabyteShift, {3, 1, "M"}, m_unitLetter);
}

QString ByteFormatter::FormatBytesPopup(qint64 bytes) const {
    if (bytes >= lcdGigabytesFrom)
        return format(bytes, gigabyteShift, {3, 2, " G"}, m_unitWord);
    return format(bytes, megabyteShift, {3, 2, " M"}, m_unitWord);
}

QString ByteFormatter::FormatBytesAlert(qint64 bytes) const {
    if (bytes >= lcdGigabytesFrom)
        return format(bytes, gigabyteShift, {1, 2, " G"}, m_unitWord);
    return format(bytes, megabyteShift, {1, 2, " M"}, m_unitWord);
}

} // namespace kv
