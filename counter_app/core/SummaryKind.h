#pragma once

#include <QtGlobal>

namespace kv {

// What the status window's summary line shows, numbered as the "SummaryType" registry value
// stores it; the change button steps through them in this order.
enum class SummaryKind : quint8 { HighestRate = 0, CurrentRate = 1, MonthTotal = 2, WeekTotal = 3, VolumeLeft = 4 };

} // namespace kv
