#include "counter_app/core/text/FormatBitRate.h"

namespace kv {

QString FormatBitRate(std::uint32_t bitsPerSecond) {
    // Integer arithmetic in hundredths of the unit, so the rounding of the second decimal
    // does not depend on how a quotient happens to be stored in binary.
    struct Unit {
        std::uint64_t divisor;
        const char* name;
    };
    static constexpr Unit units[] = {
        {1000000000, " Gbps"},
        {1000000, " Mbps"},
        {1000, " Kbps"},
        {1, " bps"},
    };
    const std::uint64_t value = bitsPerSecond;
    for (const Unit& unit : units) {
        if (value < unit.divisor && unit.divisor != 1)
            continue;
        const std::uint64_t hundredths = (value * 100 + unit.divisor / 2) / unit.divisor;
        const std::uint64_t fraction = hundredths % 100;
        const char decimals[] = {'.', static_cast<char>('0' + fraction / 10), static_cast<char>('0' + fraction % 10)};
        return QString::number(hundredths / 100) + QLatin1StringView(decimals, 3) + QLatin1StringView(unit.name);
    }
    return {};
}

} // namespace kv
