/*
 * Looks up the counter's name by language number in a fixed table ordered German, English, French,
 * Italian.
 */
#include "counter_app/core/text/ProductNames.h"

#include <array>

namespace kv {

QString ProductNames(int language) {
    static constexpr std::array<const char*, CounterLanguageCount> names = {
        "Solwen Volumenzähler",
        "Solwen volume counter",
        "Compteur de volume Solwen",
        "Quantificatore di volume Solwen",
    };
    constexpr int first = int(CounterLanguage::German);
    // Any number outside 1 to 4 falls back to German: 0 or 5 both read index 0.
    if (language < first || language >= first + int(names.size()))
        language = first;
    return QString::fromUtf8(names[std::size_t(language - first)]);
}

} // namespace kv
