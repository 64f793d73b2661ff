#pragma once

#include "counter_app/core/store/SessionBlock.h"
#include "tests/counter/doubles/TableFile.h"

#include <QDateTime>
#include <QList>

namespace kv::test {

constexpr qint64 MiB = qint64{1} << 20;

struct ReportBlock {
    QDateTime start;
    qint64 in = 0;
    qint64 out = 0;
};

inline QDateTime at(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Blocks around the turn of 2009 to 2010, when ISO week 53 of 2009 runs from Monday 28
// December to Sunday 3 January, and week 1 of 2009 began on Monday 29 December 2008. So
// 30 December 2008 is stored under 2009, month 12, and 1 and 3 January 2010 under 2009,
// month 1. Week 13 of 2010 straddles March and April. Week 53 of 2009 sums to more than a
// gigabyte, each of its blocks to less.
inline QList<ReportBlock> yearBoundaryBlocks() {
    return {
        {at(2008, 12, 30, 10), 100 * MiB, 20 * MiB},  // 2009 / 12 / week 1 / 30
        {at(2009, 1, 1, 9), 200 * MiB, 50 * MiB},     // 2009 / 1 / week 1 / 1
        {at(2009, 12, 28, 8), 300 * MiB, 100 * MiB},  // 2009 / 12 / week 53 / 28
        {at(2009, 12, 31, 20), 400 * MiB, 100 * MiB}, // 2009 / 12 / week 53 / 31
        {at(2010, 1, 1, 11), 150 * MiB, 50 * MiB},    // 2009 / 1 / week 53 / 1
        {at(2010, 1, 3, 18), 50 * MiB, 10 * MiB},     // 2009 / 1 / week 53 / 3
        {at(2010, 1, 4, 7), 10 * MiB, 2 * MiB},       // 2010 / 1 / week 1 / 4
        {at(2010, 3, 31, 12), 1 * MiB, 0},            // 2010 / 3 / week 13 / 31
        {at(2010, 4, 1, 12), MiB / 2, 0},             // 2010 / 4 / week 13 / 1
        {at(2010, 4, 1, 19, 30), 2048 * MiB, 512 * MiB},
    };
}

// Writes the blocks into a new table file, numbered in their order or, reversed, so that
// the highest number holds the oldest block.
inline void writeReportTable(const QString& path, const QList<ReportBlock>& blocks, bool reverseNumbers = false) {
    QList<SessionBlock> written;
    const qint64 count = blocks.size();
    for (qint64 i = 0; i < count; ++i) {
        const ReportBlock& source = blocks.at(i);
        SessionBlock block;
        block.id = block.sessionId = reverseNumbers ? count - i : i + 1;
        block.start = source.start;
        block.end = source.start.addSecs(1800);
        block.inBytes = source.in;
        block.outBytes = source.out;
        written.append(block);
    }
    writeTable(path, written);
}

} // namespace kv::test
