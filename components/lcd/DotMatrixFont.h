#pragma once

#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>

namespace kv {

// One character of the dot-matrix font: 7 rows of 5 dots, top row first.
struct DotMatrixGlyph {
    // The character's Windows-1252 code; a lower-case letter is "l" followed by its capital.
    std::string_view key;
    // Bit 4 of each row is its leftmost dot; a set bit is a lit dot.
    std::array<quint8, 7> rows;

    bool lit(int row, int column) const { return ((rows[static_cast<std::size_t>(row)] >> (4 - column)) & 1) != 0; }
};

// The glyph shown for a Windows-1252 character: the first entry whose key matches the character's
// key without regard to case, else the blank. Nothing (a character outside the code page) is blank too.
const DotMatrixGlyph& dotMatrixGlyph(std::optional<uchar> code);

} // namespace kv
