/*
 * Appends a component stream, piece by piece, to a QByteArray owned by the caller. The writer
 * keeps no state to check the order of calls, so callers must issue them in stream order: the
 * signature, then beginComponent, then each property name followed by exactly one value, then
 * endProperties, then any children, then endChildren. Integers, strings, lists and the other
 * values use the same tag numbers that ComponentStreamReader decodes.
 */
#include "components/ComponentStreamWriter.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace kv {

QByteArray ComponentStreamWriter::shortString(QByteArrayView bytes) {
    // Longer input is cut to its first 255 bytes, so a 300-byte name is written as the length byte
    // 255 followed by 255 bytes.
    const qsizetype length = std::min<qsizetype>(bytes.size(), 255);
    QByteArray out(1, static_cast<char>(length));
    out.append(bytes.first(length));
    return out;
}

void ComponentStreamWriter::writeU32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 4);
}

void ComponentStreamWriter::writeSignature() {
    m_out.append("TPF0", 4);
}

void ComponentStreamWriter::beginComponent(const QByteArray& className, const QString& name) {
    m_out.append(shortString(className));
    m_out.append(shortString(name.toUtf8()));
}

void ComponentStreamWriter::writePropertyName(const QByteArray& name) {
    m_out.append(shortString(name));
}

void ComponentStreamWriter::writeInteger(qint32 value) {
    // Example: 100 is written as Int8 (2 bytes in all), 1000 as Int16 (3 bytes) and 70000 as Int32
    // (5 bytes).
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        writeTag(Int8);
        m_out.append(static_cast<char>(value));
    } else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) {
        writeTag(Int16);
        char bytes[2];
        qToLittleEndian(static_cast<qint16>(value), bytes);
        m_out.append(bytes, 2);
    } else {
        writeTag(Int32);
        writeU32(static_cast<quint32>(value));
    }
}

void ComponentStreamWriter::writeBoolean(bool value) {
    writeTag(value ? True : False);
}

void ComponentStreamWriter::writeString(const QString& value) {
    // Only all-ASCII text goes out as Latin-1. Any other character sends the whole string as UTF-8
    // with a 32-bit length.
    const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray utf8 = value.toUtf8();
        writeTag(Utf8String);
        writeU32(static_cast<quint32>(utf8.size()));
        m_out.append(utf8);
        return;
    }
    const QByteArray bytes = value.toLatin1();
    // A length up to 255 fits String's one-byte length; 256 and above need LString's 32-bit
    // length.
    if (bytes.size() < 256) {
        writeTag(String);
        m_out.append(static_cast<char>(bytes.size()));
    } else {
        writeTag(LString);
        writeU32(static_cast<quint32>(bytes.size()));
    }
    m_out.append(bytes);
}

void ComponentStreamWriter::writeIdent(const QByteArray& name) {
    writeTag(Ident);
    m_out.append(shortString(name));
}

void ComponentStreamWriter::writeBinary(QByteArrayView bytes) {
    writeTag(Binary);
    writeU32(static_cast<quint32>(bytes.size()));
    m_out.append(bytes);
}

void ComponentStreamWriter::beginList() {
    writeTag(List);
}

void ComponentStreamWriter::endList() {
    // The Null tag is a single zero byte, the byte the reader's list loop stops on.
    writeTag(Null);
}

void ComponentStreamWriter::endProperties() {
    // Both list ends are a single zero byte, as readComponent expects.
    m_out.append('\0');
}

void ComponentStreamWriter::endChildren() {
    m_out.append('\0');
}

} // namespace kv
