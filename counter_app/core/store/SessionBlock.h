#pragma once

#include "counter_app/core/store/BlockDate.h"

#include <QDateTime>
#include <QString>

namespace kv {

// One session block as a row of the table sessions: its numbers, when it began, when it
// was taken (written, or snapshotted by the journal) and its traffic. The remaining
// columns follow from these.
struct SessionBlock {
    qint64 id = 0;
    qint64 sessionId = 0;
    qint64 sessionBlock = 1;
    QDateTime start; // blockdate, local time
    QDateTime end;   // the moment of writing
    qint64 inBytes = 0;
    qint64 outBytes = 0;

    qint64 sumBytes() const { return inBytes + outBytes; }
    BlockDate date() const { return BlockDate::decode(start.date()); }
    // The duration less whole days (blockduration is a time of day); 0 when the clock
    // went back while the block ran.
    qint64 durationMs() const;

    // blockdate as stored: local "yyyy-MM-dd hh:mm:ss.zzz", which sorts like the time and
    // which SQLite's date functions read.
    QString blockdateText() const { return dateTimeText(start); }
    // blockduration as stored: "hh:mm:ss.zzz".
    QString blockdurationText() const;

    static QString dateTimeText(const QDateTime& when);
    // The reverse of dateTimeText; invalid for any other text.
    static QDateTime parseDateTime(const QString& text);
};

} // namespace kv
