#pragma once

#include <QDate>

namespace kv {

// The date columns of a stored block: the ISO 8601 week-numbering year and week, with
// the calendar month and day. So early January days of the previous year's last week
// carry the previous year, and late December days of week 1 the next year, while month
// and day always follow the calendar.
struct BlockDate {
    int year = 0;  // blockyear: the year the ISO week belongs to
    int month = 0; // blockmonth: 1 to 12
    int week = 0;  // blockweek: 1 to 53
    int day = 0;   // blockday: 1 to 31

    static BlockDate decode(QDate date);
};

} // namespace kv
