/*
 * Counts the octets of one interface, tick by tick. The constructor takes the row's counters as
 * baselines. Update turns each new reading into a delta through octetsSince and count, and Reset
 * and Follow restart the totals or the baselines. Both directions share one counting routine,
 * bound to the in or out members through Direction. The address texts are built from the address
 * table and the interface row.
 */
#include "counter_app/core/monitor/TConnection.h"

#include "counter_app/core/monitor/ConnectionNames.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace kv {

namespace {
// 2^32, the value at which a 32-bit counter rolls over to 0.
constexpr quint64 wrapsAt = quint64{1} << 32;
// The most octets a tick is taken to carry across a wrap, a gigabit link's eight seconds: a
// drop from further below 2^32, or to a higher value, is a reset of the counter.
constexpr quint64 wrapReach = quint64{1} << 30;

// References to one direction's members of the counter, so that count updates them in place; a
// Direction must not outlive the counter it was built from.
struct Direction {
    quint32& delta;
    qint64& total;
    quint64& lastOctets;
    qint64& activePolls;
    quint32& max;
    quint32& average;
};

quint64 octetsSince(quint64 octets, quint64 lastOctets, std::uint8_t counterBits) {
    if (octets >= lastOctets)
        return octets - lastOctets;
    // A wrap, for example: last 2^32 - 1000 and now 500 gives 1500, which is within wrapReach.
    // With last at 2^31 the span would pass 2^30, and the drop is taken as a reset.
    if (counterBits == 32 && lastOctets < wrapsAt && wrapsAt - lastOctets + octets <= wrapReach)
        return wrapsAt - lastOctets + octets;
    // A reset: the counter started again from 0, so all of its current value is the tick's.
    return octets;
}

void count(quint64 octets, std::uint8_t counterBits, const Direction& d) {
    const quint64 since = octetsSince(octets, d.lastOctets, counterBits);
    d.delta = static_cast<quint32>(std::min<quint64>(since, std::numeric_limits<quint32>::max()));
    d.total += static_cast<qint64>(since);
    // Only ticks with traffic count, so the average is the total over active ticks: 3000 octets
    // over 2 of them is 1500, and idle ticks do not lower it.
    if (since != 0)
        ++d.activePolls;
    d.max = std::max(d.max, d.delta);
    d.average = d.activePolls == 0 ? 0 : static_cast<quint32>(d.total / d.activePolls);
    d.lastOctets = octets;
}
} // namespace

TConnection::TConnection(const platform::InterfaceRow& row, const QDateTime& now, platform::AddressTable& addresses)
    : IPText(LookupAddress(row.index, addresses))
    , MACText(PhysicalAddressText(row))
    , InLastOctets(row.inOctets)
    , OutLastOctets(row.outOctets)
    , IfIndex(row.index)
    , IfDescription(ConnectionNames::trimmed(row.description).toString())
    , CountStart(now)
    , LinkSpeed(row.speed)
    , m_counterBits(row.counterBits) {
}

void TConnection::Update(quint64 inOctets, quint64 outOctets, quint64 speed) {
    ++PollCount;
    // PollCount still rises while counting is off, but the baselines stay put, so the first
    // counted tick afterwards takes in everything since.
    if (!Counting)
        return;
    LinkSpeed = static_cast<quint32>(speed);
    count(inOctets, m_counterBits, {InDelta, InTotal, InLastOctets, InActivePolls, InMax, InAverage});
    count(outOctets, m_counterBits, {OutDelta, OutTotal, OutLastOctets, OutActivePolls, OutMax, OutAverage});
}

void TConnection::Reset(const QDateTime& now) {
    CountStart = now;
    PollCount = 0;
    InActivePolls = 0;
    OutActivePolls = 0;
    InTotal = 0;
    OutTotal = 0;
    InDelta = 0;
    OutDelta = 0;
    InMax = 0;
    OutMax = 0;
}

void TConnection::Follow(const platform::InterfaceRow& row, bool madeAnew, platform::AddressTable& addresses) {
    IfIndex = row.index;
    IPText = LookupAddress(row.index, addresses);
    MACText = PhysicalAddressText(row);
    m_counterBits = row.counterBits;
    // A baseline of 0 makes the next Update count the new interface's whole counter value.
    InLastOctets = madeAnew ? 0 : row.inOctets;
    OutLastOctets = madeAnew ? 0 : row.outOctets;
}

QString TConnection::LookupAddress(std::uint32_t index, platform::AddressTable& addresses) {
    std::vector<platform::AddressRow> rows;
    if (addresses.read(rows)) {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [index](const platform::AddressRow& r) { return r.index == index; });
        if (found != rows.end()) {
            QString text;
            // Each octet is padded to three places and joined with dots.
            for (const std::uint8_t octet : found->address) {
                if (!text.isEmpty())
                    text += QLatin1Char('.');
                text += QString::number(octet).rightJustified(3, QLatin1Char(' '));
            }
            return text;
        }
    }
    // Also returned when the table cannot be read.
    return QStringLiteral("!not_found!");
}

QString TConnection::PhysicalAddressText(const platform::InterfaceRow& row) {
    // Clamping keeps the loop within physAddr even when the row reports a longer address.
    const std::uint32_t length = std::min<std::uint32_t>(row.physAddrLen, platform::InterfaceRow::maxPhysAddrLen);
    if (length == 0)
        return QStringLiteral("00-00-00-00-00-00");
    QString text;
    for (std::uint32_t i = 0; i < length; ++i) {
        if (i > 0)
            text += QLatin1Char('-');
        // Two uppercase hex digits each, so 0x2 reads "02".
        text += QStringLiteral("%1").arg(row.physAddr[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

} // namespace kv
