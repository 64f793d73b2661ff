#include "counter_app/core/store/SessionBlock.h"

namespace kv {

namespace {
constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
} // namespace

qint64 SessionBlock::durationMs() const {
    // Elapsed real time, so a block that spans a change to or from summer time keeps
    // its true length.
    const qint64 ms = start.msecsTo(end);
    return ms < 0 ? 0 : ms % msPerDay;
}

QString SessionBlock::blockdurationText() const {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(durationMs())).toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString SessionBlock::dateTimeText(const QDateTime& when) {
    return when.toString(dateTimeFormat);
}

QDateTime SessionBlock::parseDateTime(const QString& text) {
    return QDateTime::fromString(text, dateTimeFormat);
}

} // namespace kv
