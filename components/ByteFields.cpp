/*
 * Decodes unsigned integers from a held byte block in either byte order. Each read is
 * bounds-checked, and the first out-of-range read leaves the object failed for good, since nothing
 * sets m_ok back to true.
 */
#include "components/ByteFields.h"

#include <QtEndian>

#include <utility>

namespace kv {

ByteFields::ByteFields(QByteArray bytes, Order order)
    : m_bytes(std::move(bytes))
    , m_order(order) {
}

template <typename T> T ByteFields::read(quint64 offset) {
    // Example: in a 10-byte block, u32 at offset 8 needs 4 bytes but only 2 remain, so it yields
    // 0.
    if (!contains(offset, sizeof(T))) {
        m_ok = false;
        return 0;
    }
    const char* at = m_bytes.constData() + offset;
    return m_order == Order::LittleEndian ? qFromLittleEndian<T>(at) : qFromBigEndian<T>(at);
}

quint16 ByteFields::u16(quint64 offset) {
    return read<quint16>(offset);
}

quint32 ByteFields::u32(quint64 offset) {
    return read<quint32>(offset);
}

quint64 ByteFields::u64(quint64 offset) {
    return read<quint64>(offset);
}

bool ByteFields::matches(quint64 offset, QByteArrayView expected) const {
    const auto length = static_cast<quint64>(expected.size());
    return contains(offset, length) &&
           QByteArrayView(m_bytes).sliced(static_cast<qsizetype>(offset), expected.size()) == expected;
}

} // namespace kv
