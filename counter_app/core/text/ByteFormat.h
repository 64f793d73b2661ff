#pragma once

#include <QString>

namespace kv {

// Byte counts as the counter writes them: megabytes (1,048,576 bytes) or gigabytes
// (1,073,741,824 bytes), with a point as the decimal separator whatever the locale,
// rounded half away from zero to the decimals shown, and the unit word or letter right
// after the unit's initial.
//
//                     gigabytes from     megabytes      gigabytes      unit
//   FormatBytes       1,073,741,824 B    "0.00 M"       "0.00 G"       ByteSuffixShort
//   FormatBytesLCD    1000 MB            "000.0M"       "000.0G"       ByteSuffixShort
//   FormatBytesPopup  1000 MB            "000.00 M"     "000.00 G"     ByteSuffix
//   FormatBytesAlert  1000 MB            "0.00 M"       "0.00 G"       ByteSuffix
//
// Zeros stand for digits that are always shown, leading ones included. Only FormatBytes
// is ever given a negative count; it stays in megabytes, with a minus sign.
QString FormatBytes(qint64 bytes);
QString FormatBytesLCD(qint64 bytes);
QString FormatBytesPopup(qint64 bytes);
QString FormatBytesAlert(qint64 bytes);

// The unit word of the popup and alert texts ("Byte") and the unit letter of the
// read-outs and the summary line ("B"). The data module sets them on each change of
// language, to the same values in every language.
extern QString ByteSuffix;
extern QString ByteSuffixShort;

} // namespace kv
