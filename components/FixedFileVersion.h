#pragma once

#include <QtGlobal>

namespace kv {

// The file version as a version resource's fixed information holds it: the most significant word is
// major << 16 | minor, the least significant one release << 16 | build. Our ELF note carries the same pair.
struct FixedFileVersion {
    quint32 mostSignificant = 0;
    quint32 leastSignificant = 0;
};

} // namespace kv
