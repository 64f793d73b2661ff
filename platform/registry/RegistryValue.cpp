/*
 * Builds registry values through factories that set the type, its number and the one field used
 * for that type. fromRaw maps raw hive bytes to String, DWord or Binary when they fit, and
 * otherwise keeps them as Other with the number they came with.
 */
#include "platform/registry/RegistryValue.h"

#include <QtEndian>

namespace kv::platform {

// No type fields are set, because the defaults already mean String.
RegistryValue RegistryValue::fromString(QString text) {
    RegistryValue value;
    value.m_string = std::move(text);
    return value;
}

RegistryValue RegistryValue::fromDWord(quint32 number) {
    RegistryValue value;
    value.m_type = RegistryValueType::DWord;
    value.m_typeNumber = DWordTypeNumber;
    value.m_dword = number;
    return value;
}

RegistryValue RegistryValue::fromBinary(QByteArray bytes) {
    RegistryValue value;
    value.m_type = RegistryValueType::Binary;
    value.m_typeNumber = BinaryTypeNumber;
    value.m_bytes = std::move(bytes);
    return value;
}

RegistryValue RegistryValue::fromRaw(quint32 typeNumber, QByteArray bytes) {
    if (typeNumber == BinaryTypeNumber)
        return fromBinary(std::move(bytes));
    // A DWord needs exactly four little-endian bytes; three or five fall through to Other.
    if (typeNumber == DWordTypeNumber && bytes.size() == 4)
        return fromDWord(qFromLittleEndian<quint32>(bytes.constData()));
    if (typeNumber == StringTypeNumber && bytes.size() % 2 == 0) {
        // A string written as UTF-16 with its terminating zero, as exported elsewhere.
        // Anything with a zero before the end would lose data as text: keep it raw.
        QString text;
        text.reserve(bytes.size() / 2);
        // Example: bytes 41 00 42 00 00 00 give "AB" followed by a zero, which the chop below
        // removes.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(qFromLittleEndian<quint16>(bytes.constData() + i)));
        if (text.endsWith(QChar(0)))
            text.chop(1);
        // Without a terminator, "AB" still becomes a string, while "A\0B" stays Other with its
        // bytes untouched.
        if (!text.contains(QChar(0)))
            return fromString(std::move(text));
    }
    RegistryValue value;
    value.m_type = RegistryValueType::Other;
    value.m_typeNumber = typeNumber;
    value.m_bytes = std::move(bytes);
    return value;
}

} // namespace kv::platform
