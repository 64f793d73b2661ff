#pragma once

#include <QtGlobal>

#include <optional>

namespace kv {

// The Windows-1252 code of a Unicode code point, or nothing when that code page has no such
// character. The dot-matrix font is keyed by these codes.
std::optional<uchar> windows1252Code(char32_t codePoint);

} // namespace kv
