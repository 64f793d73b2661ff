#pragma once

#include <QDateTime>

namespace kv::platform {

// Wall-clock time. Everything that stamps, compares or schedules by date asks this,
// so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
};

} // namespace kv::platform
