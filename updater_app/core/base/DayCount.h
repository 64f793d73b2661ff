#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace kv::updater {

// Date and time as the updater stores lastupdate: days since 30 December 1899 00:00 local
// time as a double, the fraction being the time of day. The count follows the wall clock,
// so a day with a daylight-saving change is still one whole day, and seven days later is
// the same wall-clock time a week on.
class DayCount final {
public:
    // The day count of a local date and time.
    static double fromDateTime(const QDateTime& local);
    // The local date and time of a day count. A wall-clock time that does not exist on that
    // day (skipped by a daylight-saving change) comes out as the time the clock showed then.
    static QDateTime toDateTime(double dayCount);

    // The 8 bytes of the stored value: an IEEE 754 double, little-endian.
    static QByteArray encode(double dayCount);
    // The count held in a stored value; nothing unless it is exactly 8 bytes of a finite number.
    static std::optional<double> decode(const QByteArray& bytes);
};

} // namespace kv::updater
