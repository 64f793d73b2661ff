#pragma once

#include "platform/Clock.h"

#include <chrono>

namespace kv::platform {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    // CLOCK_MONOTONIC: it also runs while the process is stopped, so a tick that comes late
    // sees the whole gap.
    qint64 monotonicMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace kv::platform
