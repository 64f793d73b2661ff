#pragma once

#include <QDateTime>

namespace kv::platform {

// Wall-clock time. Everything that stamps, compares or schedules by date asks this,
// so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
    // Milliseconds on a clock that only moves forward, whatever happens to the wall clock
    // (set back, summer time): what measures how long something took.
    virtual qint64 monotonicMs() const = 0;
};

} // namespace kv::platform
