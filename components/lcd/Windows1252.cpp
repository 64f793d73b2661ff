#include "components/lcd/Windows1252.h"

#include <array>

namespace kv {

namespace {

// Codes 0x80 to 0x9F, where Windows-1252 departs from Latin-1; 0 marks the five codes it leaves
// undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98
};

} // namespace

std::optional<uchar> windows1252Code(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<uchar>(codePoint);
    }
    // The C1 control characters have no place in this code page; the bytes 0x80 to 0x9F stand for
    // the typographic characters above instead.
    if (codePoint <= 0x9F) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) {
            return static_cast<uchar>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace kv
