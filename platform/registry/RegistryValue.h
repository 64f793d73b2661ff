#pragma once

#include <QByteArray>
#include <QString>

namespace kv::platform {

// The kinds of registry value the programs read and write. Other is any further type
// found in a hand-edited hive: kept byte for byte, readable as none of the three.
enum class RegistryValueType { String, DWord, Binary, Other };

// One typed registry value. A value type: copied freely, compared whole.
class RegistryValue {
public:
    // The type numbers of the hive file format (hex(n)).
    static constexpr quint32 StringTypeNumber = 1;
    static constexpr quint32 BinaryTypeNumber = 3;
    static constexpr quint32 DWordTypeNumber = 4;

    RegistryValue() = default; // an empty string

    static RegistryValue fromString(QString text);
    static RegistryValue fromDWord(quint32 number);
    static RegistryValue fromBinary(QByteArray bytes);
    // A value of any type number as raw bytes. Numbers 1, 3 and 4 with bytes that make
    // sense for them become the ordinary types; everything else stays opaque.
    static RegistryValue fromRaw(quint32 typeNumber, QByteArray bytes);

    RegistryValueType type() const { return m_type; }
    quint32 typeNumber() const { return m_typeNumber; }

    const QString& string() const { return m_string; }  // String only
    quint32 dword() const { return m_dword; }           // DWord only
    const QByteArray& bytes() const { return m_bytes; } // Binary and Other

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;

private:
    RegistryValueType m_type = RegistryValueType::String;
    quint32 m_typeNumber = StringTypeNumber;
    QString m_string;
    quint32 m_dword = 0;
    QByteArray m_bytes;
};

} // namespace kv::platform
