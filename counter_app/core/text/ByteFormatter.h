#pragma once

#include <QString>

#include <utility>

namespace kv {

// Byte counts as the counter writes them: megabytes (1,048,576 bytes) or gigabytes
// (1,073,741,824 bytes), with a point as the decimal separator whatever the locale,
// rounded half away from zero to the decimals shown, and the unit word or letter right
// after the unit's initial.
//
//                     gigabytes from     megabytes      gigabytes      unit
//   FormatBytes       1,073,741,824 B    "0.00 M"       "0.00 G"       unitLetter
//   FormatBytesLCD    1000 MB            "000.0M"       "000.0G"       unitLetter
//   FormatBytesPopup  1000 MB            "000.00 M"     "000.00 G"     unitWord
//   FormatBytesAlert  1000 MB            "0.00 M"       "0.00 G"       unitWord
//
// Zeros stand for digits that are always shown, leading ones included. Only FormatBytes
// is ever given a negative count; it stays in megabytes, with a minus sign.
//
// The units belong to the language: the data module makes a new formatter on each change
// of language and hands it to whatever writes byte counts. A default formatter has no
// units, as the counter has before its first change of language.
class ByteFormatter final {
public:
    ByteFormatter() = default;
    ByteFormatter(QString unitWord, QString unitLetter)
        : m_unitWord(std::move(unitWord))
        , m_unitLetter(std::move(unitLetter)) {}

    // "Byte" and "B", the same in every language the counter speaks.
    static ByteFormatter counterUnits();

    QString FormatBytes(qint64 bytes) const;
    QString FormatBytesLCD(qint64 bytes) const;
    QString FormatBytesPopup(qint64 bytes) const;
    QString FormatBytesAlert(qint64 bytes) const;

    // The unit word of the popup and alert texts and the unit letter of the read-outs,
    // the summary line and the report.
    const QString& unitWord() const { return m_unitWord; }
    const QString& unitLetter() const { return m_unitLetter; }

    friend bool operator==(const ByteFormatter& a, const ByteFormatter& b) {
        return a.m_unitWord == b.m_unitWord && a.m_unitLetter == b.m_unitLetter;
    }
    friend bool operator!=(const ByteFormatter& a, const ByteFormatter& b) { return !(a == b); }

private:
    QString m_unitWord;
    QString m_unitLetter;
};

} // namespace kv
