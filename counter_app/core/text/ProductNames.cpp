#include "counter_app/core/text/ProductNames.h"

#include <array>

namespace kv {

QString AlertHeader;

QString ProductNames(int language) {
    static constexpr std::array<const char*, 4> names = {
        "Solwen Volumenzähler",
        "Solwen volume counter",
        "Compteur de volume Solwen",
        "Quantificatore di volume Solwen",
    };
    if (language < 1 || language > int(names.size()))
        language = 1;
    return QString::fromUtf8(names[std::size_t(language - 1)]);
}

} // namespace kv
