#pragma once

#include "platform/Clock.h"

namespace kv::fake {

// A clock that stands still until the test moves it. Setting the wall clock leaves the
// monotonic clock where it is, as on a real machine; advancing moves both.
class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 17), QTime(12, 0)))
        : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    void set(const QDateTime& when) { m_now = when; }
    void advanceMs(qint64 ms) {
        m_now = m_now.addMSecs(ms);
        m_monotonicMs += ms;
    }
    void advanceSecs(qint64 secs) { advanceMs(secs * 1000); }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 1000000;
};

} // namespace kv::fake
