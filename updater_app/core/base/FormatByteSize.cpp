/*
 * Formats a byte count in 1024-based units, choosing the largest unit the count reaches.
 */
#include "updater_app/core/base/FormatByteSize.h"

namespace kv::updater {

QString FormatByteSize(qint64 bytes, const QLocale& locale) {
    constexpr qint64 kilo = 1024;
    constexpr qint64 mega = kilo * 1024;
    constexpr qint64 giga = mega * 1024;
    // Only the decimal separator follows the locale: no digit grouping, as "1024.0 KByte".
    const auto decimal = [&](qint64 unit, const char* name) -> QString {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(double(bytes) / double(unit), 'f', 1) + u' ' + QLatin1StringView(name);
    };
    // Negative counts always land here. 1536 bytes goes on to give "1.5 KByte", and 1048575 bytes
    // rounds to "1024.0 KByte" without switching unit.
    if (bytes < kilo)
        return QString::number(bytes) + u" Byte";
    if (bytes < mega)
        return decimal(kilo, "KByte");
    if (bytes < giga)
        return decimal(mega, "MByte");
    return decimal(giga, "GByte");
}

} // namespace kv::updater
