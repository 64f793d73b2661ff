#pragma once

#include "platform/AddressTable.h"
#include "platform/InterfaceTable.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace kv {

// The traffic counter of one interface: fed once a tick with the interface's octet
// counters, it keeps the octets of the latest tick (the deltas) and the totals since it
// was created or last reset. Its fields are read directly by the read-outs and the
// session store.
class TConnection final {
    Q_DISABLE_COPY_MOVE(TConnection)

public:
    // Counting starts from the row's counters as they stand now: traffic before creation
    // is never counted.
    TConnection(const platform::InterfaceRow& row, const QDateTime& now, platform::AddressTable& addresses);

    // One tick. A counter that went down was reset (driver reset, interface made anew under
    // its old index), and the tick counts what it has counted since; only a 32-bit
    // counter (as the interface's row says) that stood near 2^32 and is low again has
    // wrapped, and the octets up to 2^32 are the tick's as well. A 64-bit counter does not
    // wrap in practice. Deltas are kept to 32 bits, saturated (a tick would need more than
    // 34 Gbit/s to reach that); the totals stay exact.
    void Update(quint64 inOctets, quint64 outOctets, quint64 speed);
    // A new session block begins: totals, deltas, maxima and counts start again. The
    // baselines stay, so the next delta counts from the last update.
    void Reset(const QDateTime& now);
    // The counter's interface is gone and another row carries its description: from now on
    // the counter counts that interface, within the same counting period. An interface made
    // anew (a USB adapter across suspend and resume comes back under a new index) counts from
    // zero, so everything it carried since is counted and nothing of the old one's counters
    // is taken off it; one that was there already counts from its counters as they stand.
    void Follow(const platform::InterfaceRow& row, bool madeAnew, platform::AddressTable& addresses);

    // The first IPv4 address of the interface (the address table is sorted), each octet
    // right-aligned in three places ("192.168.  0.  1"); "!not_found!" when it has none.
    static QString LookupAddress(std::uint32_t index, platform::AddressTable& addresses);
    // "02-FC-00-00-00-01"; an address of length 0 reads "00-00-00-00-00-00".
    static QString PhysicalAddressText(const platform::InterfaceRow& row);

    QString IPText;
    QString MACText;
    quint32 InDelta = 0;
    qint64 InTotal = 0;
    quint64 InLastOctets = 0;
    qint64 InActivePolls = 0;
    qint64 OutTotal = 0;
    quint64 OutLastOctets = 0;
    qint64 OutActivePolls = 0;
    quint32 InMax = 0;
    quint32 IfIndex = 0;
    qint32 PollCount = 0;
    QString IfDescription;
    quint32 OutMax = 0;
    quint32 OutDelta = 0;
    quint32 InAverage = 0;
    quint32 OutAverage = 0;
    QDateTime CountStart;
    bool Counting = true;
    quint32 LinkSpeed = 0;

private:
    std::uint8_t m_counterBits;
};

} // namespace kv
