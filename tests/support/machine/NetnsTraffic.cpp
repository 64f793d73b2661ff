/*
 * Drives the netns_traffic program inside a namespace through NamespacedProgram, with pace and
 * send commands. take() collects the program's "c" lines into m_samples in the order they arrive.
 * now(), bytesBy() and reached() search that list, and stop() calls now() repeatedly until the
 * byte count stops moving.
 */
#include "tests/support/machine/NetnsTraffic.h"

#include <QElapsedTimer>

namespace kv::test {

NetnsTraffic::NetnsTraffic(const QString& ns, const QString& interface, const QString& target)
    : m_program(ns, QStringLiteral(KV_NETNS_TRAFFIC), {interface, target, QStringLiteral("9")}) {
}

void NetnsTraffic::pace(qint64 bytesPerSecond) {
    m_program.tell(QStringLiteral("pace ") + QString::number(bytesPerSecond));
}

void NetnsTraffic::mark() {
    m_program.tell(QStringLiteral("send 100"));
}

NetnsTraffic::Sample NetnsTraffic::stop() {
    pace(0);
    // The command may reach the program after a sample or two it takes meanwhile: only
    // counters that no longer move show that no datagram is on its way any more.
    Sample previous = now();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        const Sample next = now();
        // The same ms twice means no newer sample came while now() waited, so no settling was seen
        // and the result is an empty Sample.
        if (next.ms == previous.ms)
            break;
        // Two samples in a row with equal bytes: the earlier one is the first after which nothing
        // crossed.
        if (next.bytes == previous.bytes)
            return previous;
        previous = next;
    }
    return Sample{};
}

bool NetnsTraffic::take(int waitMs) {
    bool came = false;
    for (QStringList words = m_program.readLine(waitMs); !words.isEmpty(); words = m_program.readLine(0)) {
        came = true;
        if (words.size() == 4 && words.first() == QLatin1String("c"))
            m_samples.push_back({words.at(1).toLongLong(), words.at(2).toLongLong() + words.at(3).toLongLong()});
    }
    return came;
}

qint64 NetnsTraffic::monotonicMs() {
    QElapsedTimer now;
    now.start();
    // msecsSinceReference() of a timer started just now is the current monotonic time.
    return now.msecsSinceReference();
}

NetnsTraffic::Sample NetnsTraffic::now() {
    const qint64 asked = monotonicMs();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const bool came = take(1000);
        // Only a sample taken after the call counts, since an older one may lack bytes that
        // crossed just before it.
        if (!m_samples.empty() && m_samples.back().ms > asked)
            return m_samples.back();
        if (!came || waited.elapsed() > 10000)
            return m_samples.empty() ? Sample{} : m_samples.back();
    }
}

qint64 NetnsTraffic::bytesBy(qint64 ms) {
    take();
    for (const Sample& sample : m_samples) {
        if (sample.ms >= ms)
            return sample.bytes;
    }
    return now().bytes;
}

qint64 NetnsTraffic::reached(qint64 bytes) {
    take();
    for (const Sample& sample : m_samples) {
        if (sample.bytes >= bytes)
            return sample.ms;
    }
    return -1;
}

} // namespace kv::test
