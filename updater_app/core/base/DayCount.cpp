#include "updater_app/core/base/DayCount.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace kv::updater {

namespace {

const QDate epoch(1899, 12, 30);
constexpr double msecsPerDay = 86400000.0;

} // namespace

// Before the epoch the whole days count backwards while the fraction still counts the time
// of day forwards (-1.25 is 29 December 1899 06:00), as the stored format has it.
double DayCount::fromDateTime(const QDateTime& local) {
    const QDateTime wall = local.toLocalTime();
    const auto days = double(epoch.daysTo(wall.date()));
    const double fraction = double(wall.time().msecsSinceStartOfDay()) / msecsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DayCount::toDateTime(double dayCount) {
    const double whole = std::trunc(dayCount);
    // Rounded to the millisecond, so a count written by fromDateTime reads back exactly.
    auto msecs = qint64(std::llround(std::fabs(dayCount - whole) * msecsPerDay));
    auto days = qint64(whole);
    if (msecs >= qint64(msecsPerDay)) {
        msecs -= qint64(msecsPerDay);
        days += dayCount >= 0 ? 1 : -1;
    }
    const QDate date = epoch.addDays(days);
    QDateTime result(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::LocalTime);
    if (!result.isValid()) {
        // Inside the hour a clock skipped: the same distance from the day's start.
        result = QDateTime(date, QTime(0, 0), Qt::LocalTime).addMSecs(msecs);
    }
    return result;
}

QByteArray DayCount::encode(double dayCount) {
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof dayCount);
    std::memcpy(&bits, &dayCount, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

std::optional<double> DayCount::decode(const QByteArray& bytes) {
    if (bytes.size() != 8)
        return std::nullopt;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double dayCount = 0;
    std::memcpy(&dayCount, &bits, sizeof bits);
    if (!std::isfinite(dayCount))
        return std::nullopt;
    return dayCount;
}

} // namespace kv::updater
