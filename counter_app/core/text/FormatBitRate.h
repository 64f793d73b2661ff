#pragma once

#include <QString>

#include <cstdint>

namespace kv {

// A bit rate as a short text with its unit: "0.00 bps", "12.50 Kbps", "1.50 Mbps",
// "1.00 Gbps". Always a point as the decimal separator, two decimals, rounded half up;
// a quotient that rounds up to 1000 keeps its unit ("1000.00 Kbps").
QString FormatBitRate(std::uint32_t bitsPerSecond);

} // namespace kv
