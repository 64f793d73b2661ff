#pragma once

#include <QByteArrayView>
#include <QtEndian>

#include <optional>

namespace kv::platform {

// A shared block starts with the length of its payload (32 bits, little-endian); the
// payload follows. The length comes from another program, so it is checked against what
// the block holds before anyone reads a byte of the payload.
inline std::optional<QByteArrayView> blockPayload(QByteArrayView block) {
    constexpr qsizetype lengthField = 4;
    if (block.size() < lengthField)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(block.data());
    if (length > static_cast<quint64>(block.size() - lengthField))
        return std::nullopt;
    return block.sliced(lengthField, static_cast<qsizetype>(length));
}

} // namespace kv::platform
