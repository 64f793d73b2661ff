/*
 * Drives the netns_traffic helper inside the counting namespace through `ip netns exec`. It writes
 * pace and send commands to the helper's stdin and keeps each "c" line the helper prints as a
 * sample of time and bytes. Samples come in only when take() runs, so now(), bytesBy() and
 * reached() each call it before they search.
 */
#include "tests/support/netns/NetnsTraffic.h"

#include <QElapsedTimer>

namespace kv::test {

NetnsTraffic::NetnsTraffic(const VethPair& link) {
    m_process.start(QStringLiteral("ip"),
                    link.inCounting({QStringLiteral(KV_NETNS_TRAFFIC), VethPair::countedInterface(),
                                     VethPair::farAddress(), QStringLiteral("9")}));
    m_started = m_process.waitForStarted(10000);
}

// Closing stdin ends the helper's read with end of file, which makes it quit. Only a helper still
// running after five seconds is killed.
NetnsTraffic::~NetnsTraffic() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void NetnsTraffic::pace(qint64 bytesPerSecond) {
    m_process.write("pace " + QByteArray::number(bytesPerSecond) + '\n');
    m_process.waitForBytesWritten(1000);
}

void NetnsTraffic::mark() {
    m_process.write("send 100\n");
    m_process.waitForBytesWritten(1000);
}

void NetnsTraffic::take() {
    while (m_process.canReadLine()) {
        // "c 1200 300 1500" becomes {1200, 1800}, because received and sent bytes are summed. The
        // "sent" replies to mark() are skipped.
        const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
        if (words.size() == 4 && words.first() == "c")
            m_samples.push_back({words.at(1).toLongLong(), words.at(2).toLongLong() + words.at(3).toLongLong()});
    }
}

qint64 NetnsTraffic::monotonicMs() {
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

// Takes the first sample stamped after this call, on the clock the helper shares. After ten
// seconds, or after a second with no output, it settles for the latest sample or a zero one.
NetnsTraffic::Sample NetnsTraffic::now() {
    const qint64 asked = monotonicMs();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        take();
        if (!m_samples.empty() && m_samples.back().ms > asked)
            return m_samples.back();
        if (waited.elapsed() > 10000 || !m_process.waitForReadyRead(1000))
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

// Samples arrive in time order, so the first match is the earliest time the total was reached. The
// result is -1 while no sample so far reaches it.
qint64 NetnsTraffic::reached(qint64 bytes) {
    take();
    for (const Sample& sample : m_samples) {
        if (sample.bytes >= bytes)
            return sample.ms;
    }
    return -1;
}

} // namespace kv::test
