/*
 * Splits a date into its ISO week-year and week, calendar month and day.
 */
#include "counter_app/core/store/BlockDate.h"

namespace kv {

BlockDate BlockDate::decode(QDate date) {
    BlockDate d;
    d.week = date.weekNumber(&d.year);
    d.month = date.month();
    d.day = date.day();
    return d;
}

} // namespace kv
