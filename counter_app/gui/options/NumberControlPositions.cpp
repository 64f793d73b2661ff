/*
 * Holds one fixed table of the number controls' left edges per dispatcher language, looked up by
 * language number; the first row also serves as the design places.
 */
#include "counter_app/gui/options/NumberControlPositions.h"

#include <array>

namespace kv {

namespace {
constexpr std::array<NumberControlPositions, 4> byLanguage{{
    {320, 258, 36, 316},  // German
    {270, 236, 204, 177}, // English
    {364, 220, 252, 299}, // French
    {285, 212, 219, 312}, // Italian
}};
} // namespace

// Language 1 maps to row 0 and 4 to row 3; 0, 5 or a negative number gives nothing.
std::optional<NumberControlPositions> NumberControlPositions::forLanguage(int language) {
    if (language < 1 || language > int(byLanguage.size()))
        return std::nullopt;
    return byLanguage[std::size_t(language - 1)];
}

NumberControlPositions NumberControlPositions::design() {
    return byLanguage[0];
}

} // namespace kv
