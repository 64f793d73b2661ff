/*
 * Parses a TPF0 component stream into a tree of StreamedComponentData. read checks the signature;
 * readComponent takes a class name, a name, a zero-ended property list and a zero-ended child
 * list; readValue decodes one value by its tag byte. A Cursor walks the bytes, and once a take
 * would run past the end it stays failed and gives empty views and zeros. The loops then stop, and
 * each reader reports false at its end. Property values and child components share one depth
 * count, capped at maxDepth.
 */
#include "components/ComponentStreamReader.h"

#include <QtEndian>

#include <cstring>

namespace kv {

namespace {

constexpr int maxDepth = 32;

class Cursor final {
public:
    explicit Cursor(QByteArrayView bytes)
        : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    QByteArrayView take(qint64 count) {
        // Comparing count with size minus pos cannot overflow. Once failed, every later take fails
        // too, so callers may check failed() once after a group of reads.
        if (m_failed || count < 0 || count > m_bytes.size() - m_pos) {
            m_failed = true;
            return {};
        }
        const QByteArrayView part = m_bytes.sliced(m_pos, static_cast<qsizetype>(count));
        m_pos += static_cast<qsizetype>(count);
        return part;
    }
    quint8 u8() {
        const QByteArrayView b = take(1);
        return b.isEmpty() ? 0 : static_cast<quint8>(b.at(0));
    }
    quint8 peek() const { return atEnd() ? 0 : static_cast<quint8>(m_bytes.at(m_pos)); }
    template <typename T> T little() {
        const QByteArrayView b = take(sizeof(T));
        return b.isEmpty() ? T{} : qFromLittleEndian<T>(b.data());
    }
    // The length byte comes first, so a short string occupies 1 to 256 bytes of stream.
    QByteArray shortString() { return take(u8()).toByteArray(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

bool readValue(Cursor& in, StreamValue& value, int depth);

bool readComponent(Cursor& in, StreamedComponentData& component, int depth) {
    if (depth > maxDepth)
        return false;
    // A child written as inherited or inline carries a flags byte first.
    if ((in.peek() & 0xF0) == 0xF0) {
        const quint8 flags = in.u8();
        if ((flags & 0x02) != 0)
            in.little<qint32>(); // its position among the children
    }
    component.className = in.shortString();
    component.name = QString::fromUtf8(in.shortString());
    // The list ends at a zero byte, consumed by the u8() below. peek also gives 0 at the end of
    // input, so a cut-short stream leaves this loop, and that u8() then marks the cursor failed.
    while (!in.failed() && in.peek() != 0) {
        StreamProperty property;
        property.name = in.shortString();
        if (!readValue(in, property.value, depth + 1))
            return false;
        component.properties.append(std::move(property));
    }
    in.u8();
    while (!in.failed() && in.peek() != 0) {
        StreamedComponentData child;
        if (!readComponent(in, child, depth + 1))
            return false;
        component.children.append(std::move(child));
    }
    in.u8();
    return !in.failed();
}

bool readValue(Cursor& in, StreamValue& value, int depth) {
    if (depth > maxDepth)
        return false;
    using Kind = StreamValue::Kind;
    const quint8 tag = in.u8();
    switch (tag) {
    case 0: // a list's end where a value was due
        return false;
    case 1:
        value.kind = Kind::List;
        while (!in.failed() && in.peek() != 0) {
            StreamValue item;
            if (!readValue(in, item, depth + 1))
                return false;
            value.items.append(std::move(item));
        }
        in.u8();
        break;
    case 2:
        value.kind = Kind::Integer;
        // The cast to qint8 sign-extends: the byte 0xFF gives -1.
        value.integer = static_cast<qint8>(in.u8());
        break;
    case 3:
        value.kind = Kind::Integer;
        value.integer = in.little<qint16>();
        break;
    case 4:
        value.kind = Kind::Integer;
        value.integer = in.little<qint32>();
        break;
    case 19:
        value.kind = Kind::Integer;
        value.integer = in.little<qint64>();
        break;
    case 15: {
        value.kind = Kind::Float;
        const quint32 raw = in.little<quint32>();
        float f;
        // Copies the bits into the float, which reinterprets them as IEEE single precision rather
        // than converting the integer.
        std::memcpy(&f, &raw, sizeof f);
        value.number = double{f};
        break;
    }
    case 5:  // 80-bit extended
    case 16: // currency
    case 17: // date
        value.kind = Kind::Float;
        // These are skipped, not decoded: 10 bytes for tag 5 and 8 for tags 16 and 17, so number
        // keeps its default 0.
        in.take(tag == 5 ? 10 : 8);
        break;
    case 6:
        value.kind = Kind::String;
        value.text = QString::fromLatin1(in.take(in.u8()));
        break;
    case 12:
        value.kind = Kind::String;
        value.text = QString::fromLatin1(in.take(in.little<quint32>()));
        break;
    case 20:
        value.kind = Kind::String;
        value.text = QString::fromUtf8(in.take(in.little<quint32>()));
        break;
    case 18: {
        value.kind = Kind::String;
        // units counts little-endian UTF-16 code units of two bytes each. It is held as qint64 so
        // that units * 2 cannot overflow. Example: 3 units take 6 bytes and become 3 QChars.
        const qint64 units = in.little<quint32>();
        const QByteArrayView raw = in.take(units * 2);
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            value.text.append(QChar(qFromLittleEndian<quint16>(raw.data() + i)));
        break;
    }
    case 7:
        value.kind = Kind::Ident;
        value.text = QString::fromLatin1(in.shortString());
        break;
    case 8:
    case 9:
        value.kind = Kind::Boolean;
        value.boolean = tag == 9;
        break;
    case 10:
        value.kind = Kind::Binary;
        value.bytes = in.take(in.little<quint32>()).toByteArray();
        break;
    case 11:
        value.kind = Kind::Set;
        // A set is a run of short strings closed by an empty one, whose length byte is 0.
        for (QByteArray name = in.shortString(); !in.failed() && !name.isEmpty(); name = in.shortString())
            value.items.append({StreamValue::Kind::Ident, 0, 0, false, QString::fromLatin1(name), {}, {}});
        break;
    case 13:
        value.kind = Kind::Nil;
        break;
    default:
        return false;
    }
    // A value cut short in its payload is refused here, even though its kind was already set.
    return !in.failed();
}

} // namespace

Result<StreamedComponentData> ComponentStreamReader::read(QByteArrayView stream) {
    Cursor in(stream);
    // A stream shorter than four bytes gives an empty view, which does not equal the signature.
    if (in.take(4) != QByteArrayView("TPF0"))
        return Error::badFormat(QStringLiteral("not a component stream"));
    StreamedComponentData component;
    if (!readComponent(in, component, 0))
        return Error::badFormat(QStringLiteral("the component stream is damaged or cut short"));
    return component;
}

} // namespace kv
