#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kv {

// Integer fields of a block of bytes taken from a file, in the file's byte order. A field that
// does not lie wholly inside the block reads as 0 and marks the reader failed; a parser reads a
// group of fields and then asks ok() once, instead of checking every offset by hand.
class ByteFields final {
public:
    enum class Order { LittleEndian, BigEndian };

    explicit ByteFields(QByteArray bytes, Order order = Order::LittleEndian);

    quint16 u16(quint64 offset);
    quint32 u32(quint64 offset);
    quint64 u64(quint64 offset);
    // A 32- or 64-bit field, as the file's word size says (ELF addresses and offsets).
    quint64 word(quint64 offset, bool wide) { return wide ? u64(offset) : u32(offset); }
    // True when the bytes at offset are exactly `expected`; out of range is a mismatch, not a failure.
    bool matches(quint64 offset, QByteArrayView expected) const;

    bool ok() const { return m_ok; }
    quint64 size() const { return static_cast<quint64>(m_bytes.size()); }

private:
    bool contains(quint64 offset, quint64 length) const { return offset <= size() && length <= size() - offset; }
    template <typename T> T read(quint64 offset);

    QByteArray m_bytes;
    Order m_order;
    bool m_ok = true;
};

} // namespace kv
