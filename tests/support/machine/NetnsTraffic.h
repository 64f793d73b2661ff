#pragma once

#include "tests/support/machine/NetworkNamespaces.h"

#include <vector>

namespace kv::test {

// Traffic from an interface inside a namespace to an address at its far end, at a set pace,
// and the kernel's counters of that interface every 20 ms as it goes (netns_traffic): what a
// counter on that interface must find, and when each byte crossed.
class NetnsTraffic final {
    Q_DISABLE_COPY_MOVE(NetnsTraffic)

public:
    NetnsTraffic(const QString& ns, const QString& interface, const QString& target);

    bool started() const { return m_program.started(); }

    struct Sample {
        qint64 ms = 0;    // monotonicMs()
        qint64 bytes = 0; // received and sent
    };

    // Bytes a second from now on; 0 stops.
    void pace(qint64 bytesPerSecond);
    // One small datagram now.
    void mark();
    // Stops the traffic and waits until the link is quiet: the first sample after which the
    // counters stood still for a whole sampling interval. ms is 0 when they did not settle
    // within 10 s.
    Sample stop();

    // The monotonic clock the samples are taken by, in milliseconds: the same in every process.
    static qint64 monotonicMs();

    // The counters as they stand now: the first sample taken after the call.
    Sample now();
    // The counters by a moment: the first sample taken at it or after, so that nothing that
    // crossed before the moment is missing (samples lie 20 ms apart).
    qint64 bytesBy(qint64 ms);
    // The moment the counters first reached these bytes; -1 when they never did.
    qint64 reached(qint64 bytes);

private:
    // Keeps the samples among the lines the program wrote, waiting up to waitMs for the first;
    // false when none came.
    bool take(int waitMs = 0);

    NamespacedProgram m_program;
    std::vector<Sample> m_samples;
};

} // namespace kv::test
