/*
 * Unit tests for TConnection, which holds one interface row's inbound and outbound octet counters.
 * Each test builds a connection from an InterfaceRow, a start time and a FakeAddressTable. It then
 * feeds Update with new counter readings and a link speed, and checks the per-direction delta,
 * total, active polls, max and average. Other tests cover how a falling counter is read as a reset
 * or a 32-bit wrap, Reset, the stopped state, the address and MAC texts, and FormatBitRate.
 */
#include "counter_app/core/monitor/TConnection.h"
#include "counter_app/core/text/FormatBitRate.h"
#include "platform/fake/FakeAddressTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kv::TConnection;
using kv::fake::FakeAddressTable;
using kv::platform::InterfaceRow;

namespace {
// A fixed creation time, so that CountStart can be compared exactly.
const QDateTime created(QDate(2026, 3, 1), QTime(10, 0));

// Index 7 is the interface that the address rows in createdFromRow and lookupAddress are matched
// against; outbound defaults to 0.
InterfaceRow row(std::uint64_t in, std::uint64_t out = 0) {
    InterfaceRow r;
    r.index = 7;
    // createdFromRow expects LinkSpeed to equal this value; directionsCountApart shows that
    // Update's third argument replaces it.
    r.speed = 100000000;
    r.operStatus = InterfaceRow::Operational;
    r.description = QStringLiteral("Intel Ethernet");
    r.inOctets = in;
    r.outOctets = out;
    return r;
}

using Counters = QList<quint64>;
} // namespace

class TestTConnection final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One direction fed with a sequence of counter values (the first is the value at
    // creation); both directions run the same arithmetic, so outbound gets the same feed.
    void update_data() {
        QTest::addColumn<Counters>("counters");
        QTest::addColumn<quint32>("lastDelta");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("activePolls");
        QTest::addColumn<quint32>("max");
        QTest::addColumn<quint32>("average");
        QTest::addColumn<int>("counterBits");

        QTest::newRow("created then updated with the same counters")
            << Counters{5000, 5000} << 0u << qint64(0) << qint64(0) << 0u << 0u << 64;
        QTest::newRow("no change keeps total, polls and average")
            << Counters{0, 100, 100} << 0u << qint64(100) << qint64(1) << 100u << 100u << 64;
        // Counters 0, 10, 10, 30 give deltas 10, 0 and 20: total 30, max 20, two active polls
        // because the zero delta is left out, and average 30 / 2 = 15.
        QTest::newRow("average over active polls only")
            << Counters{0, 10, 10, 30} << 20u << qint64(30) << qint64(2) << 20u << 15u << 64;
        QTest::newRow("a 64-bit counter passes 2^32 without a wrap")
            << Counters{4294967000, 4294967496} << 496u << qint64(496) << qint64(1) << 496u << 496u << 64;
        // The deltas are 496 and 1000, so the total is 1496 and the average is 1496 / 2 = 748.
        QTest::newRow("beyond 2^32") << Counters{4294967000, 4294967496, 4294968496} << 1000u << qint64(1496)
                                     << qint64(2) << 1000u << 748u << 64;
        // A counter that goes down was reset: what it counts now is the traffic since.
        QTest::newRow("decrease counts as a reset, not as a wrap")
            << Counters{5000000, 1000} << 1000u << qint64(1000) << qint64(1) << 1000u << 1000u << 64;
        // With 64-bit counters, even a drop from just below 2^32 is a reset, so only the new value
        // 200 is counted.
        QTest::newRow("decrease from just below 2^32")
            << Counters{4294967000, 200} << 200u << qint64(200) << qint64(1) << 200u << 200u << 64;
        QTest::newRow("reset to 0 counts nothing")
            << Counters{5000000, 0, 300} << 300u << qint64(300) << qint64(1) << 300u << 300u << 64;
        // A 32-bit counter near 2^32 that is low again has wrapped; one that dropped from
        // further below, or only a little, was reset.
        QTest::newRow("32-bit counter wraps")
            << Counters{4294967000, 200} << 496u << qint64(496) << qint64(1) << 496u << 496u << 32;
        // The 32-bit wrap from 4294967295 to 0 counts 1, after the earlier 295: total 296 and
        // average 296 / 2 = 148.
        QTest::newRow("32-bit counter wraps to exactly 0")
            << Counters{4294967000, 4294967295, 0} << 1u << qint64(296) << qint64(2) << 295u << 148u << 32;
        // The deltas are (2^32 - 4294000000) + 1000 = 968296, then 4294966000, then 296 + 500 =
        // 796. The total is 4295935092 and the average is 4295935092 / 3 = 1431978364.
        QTest::newRow("32-bit counter wraps twice")
            << Counters{4294000000, 1000, 4294967000, 500} << 796u << qint64(4295935092) << qint64(3) << 4294966000u
            << 1431978364u << 32;
        QTest::newRow("32-bit counter reset from far below 2^32")
            << Counters{5000000, 1000} << 1000u << qint64(1000) << qint64(1) << 1000u << 1000u << 32;
        // Dropping from 3000000000 is not close enough to 2^32 for a wrap, so the new value 1000
        // counts as a reset.
        QTest::newRow("32-bit counter reset, not near enough to wrap")
            << Counters{3000000000, 1000} << 1000u << qint64(1000) << qint64(1) << 1000u << 1000u << 32;
        // Only a stalled tick on a very fast link gets here: the delta is saturated, the
        // total stays exact.
        QTest::newRow("delta above 32 bits") << Counters{0, 5000000000} << 4294967295u << qint64(5000000000)
                                             << qint64(1) << 4294967295u << 705032704u << 64;
    }
    void update() {
        QFETCH(Counters, counters);
        QFETCH(int, counterBits);
        FakeAddressTable addresses;
        // Creating with the first readings lets the first Update below, with the same values,
        // produce a zero delta.
        InterfaceRow counted = row(counters.first(), counters.first());
        counted.counterBits = std::uint8_t(counterBits);
        TConnection c(counted, created, addresses);
        // The creation values are polled once more, so PollCount reaches counters.size(), as the
        // last check expects.
        c.Update(counters.first(), counters.first(), 100000000);
        for (qsizetype i = 1; i < counters.size(); ++i)
            c.Update(counters.at(i), counters.at(i), 100000000);

        QTEST(c.InDelta, "lastDelta");
        QTEST(c.InTotal, "total");
        QTEST(c.InActivePolls, "activePolls");
        QTEST(c.InMax, "max");
        QTEST(c.InAverage, "average");
        // Outbound was fed the same sequence, so each of its figures must equal the inbound one.
        QCOMPARE(c.OutDelta, c.InDelta);
        QCOMPARE(c.OutTotal, c.InTotal);
        QCOMPARE(c.OutActivePolls, c.InActivePolls);
        QCOMPARE(c.OutMax, c.InMax);
        QCOMPARE(c.OutAverage, c.InAverage);
        QCOMPARE(c.PollCount, counters.size());
    }

    void directionsCountApart() {
        FakeAddressTable addresses;
        TConnection c(row(1000, 2000), created, addresses);
        // Only inbound moves. The unchanged outbound poll adds no active poll and leaves the
        // average at 0, and LinkSpeed takes the new speed.
        c.Update(1500, 2000, 1000000);
        QCOMPARE(c.InDelta, 500u);
        QCOMPARE(c.OutDelta, 0u);
        QCOMPARE(c.OutActivePolls, 0);
        QCOMPARE(c.OutAverage, 0u);
        QCOMPARE(c.LinkSpeed, 1000000u);
    }

    // Inbound deltas 4000 and 4000 average 4000. Outbound deltas 5000 and 0 give one active poll,
    // averaging 5000.
    void resetStartsFromTheLastUpdate() {
        FakeAddressTable addresses;
        TConnection c(row(1000, 1000), created, addresses);
        c.Update(5000, 6000, 100);
        c.Update(9000, 6000, 100);
        const QDateTime later = created.addSecs(3600);
        // Reset clears totals, max, deltas and poll counts but keeps the last octets, so the next
        // Update counts from 9000 and 6000.
        c.Reset(later);

        QCOMPARE(c.CountStart, later);
        QCOMPARE(c.InTotal, 0);
        QCOMPARE(c.OutTotal, 0);
        QCOMPARE(c.InDelta, 0u);
        QCOMPARE(c.InMax, 0u);
        QCOMPARE(c.OutMax, 0u);
        QCOMPARE(c.InActivePolls, 0);
        QCOMPARE(c.PollCount, 0);
        // Averages stay until the next update recomputes them.
        QCOMPARE(c.InAverage, 4000u);
        QCOMPARE(c.OutAverage, 5000u);

        // The increments are 100 in and 50 out, measured from the readings before Reset.
        c.Update(9100, 6050, 100);
        QCOMPARE(c.InDelta, 100u);
        QCOMPARE(c.InTotal, 100);
        QCOMPARE(c.OutTotal, 50);
        QCOMPARE(c.InAverage, 100u);
    }

    void stoppedCounterOnlyCountsPolls() {
        FakeAddressTable addresses;
        TConnection c(row(0, 0), created, addresses);
        // Once Counting is false, an update only raises PollCount. The last octets and LinkSpeed
        // keep their creation values, 0 and 100000000 rather than 42.
        c.Counting = false;
        c.Update(500, 500, 42);
        QCOMPARE(c.PollCount, 1);
        QCOMPARE(c.InTotal, 0);
        QCOMPARE(c.InLastOctets, 0u);
        QCOMPARE(c.LinkSpeed, 100000000u);
    }

    void createdFromRow() {
        FakeAddressTable addresses;
        // One address row for index 7. The constructor reads the table exactly once, as the last
        // check counts.
        addresses.rows = {FakeAddressTable::row(7, 10, 0, 0, 1)};
        InterfaceRow r = row(123, 456);
        // The surrounding tabs, spaces and line breaks are trimmed from the description.
        r.description = QStringLiteral("\t Realtek PCIe GbE \r\n");
        r.physAddrLen = 6;
        r.physAddr = {0x02, 0xfc, 0x00, 0x0a, 0xb0, 0x01, 0, 0};
        TConnection c(r, created, addresses);
        QCOMPARE(c.IfDescription, QStringLiteral("Realtek PCIe GbE"));
        QCOMPARE(c.IfIndex, 7u);
        // Each octet is right-justified to three characters with spaces.
        QCOMPARE(c.IPText, QStringLiteral(" 10.  0.  0.  1"));
        QCOMPARE(c.MACText, QStringLiteral("02-FC-00-0A-B0-01"));
        QCOMPARE(c.InLastOctets, 123u);
        QCOMPARE(c.OutLastOctets, 456u);
        QCOMPARE(c.CountStart, created);
        QCOMPARE(c.LinkSpeed, 100000000u);
        QVERIFY(c.Counting);
        QCOMPARE(addresses.reads, 1);
    }

    void lookupAddress_data() {
        QTest::addColumn<QList<kv::platform::AddressRow>>("rows");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("text");
        using A = FakeAddressTable;
        // The same marker text is returned when no row matches index 7 and when reading the table
        // fails.
        QTest::newRow("no row for the interface") << QList{A::row(3, 10, 0, 0, 1)} << false << u"!not_found!"_s;
        QTest::newRow("table unreadable") << QList{A::row(7, 10, 0, 0, 1)} << true << u"!not_found!"_s;
        QTest::newRow("short octets padded") << QList{A::row(7, 10, 0, 0, 1)} << false << u" 10.  0.  0.  1"_s;
        QTest::newRow("full width") << QList{A::row(7, 192, 168, 100, 200)} << false << u"192.168.100.200"_s;
        // Of the two rows for index 7, the one that comes first in the table is chosen.
        QTest::newRow("two addresses: the lower in table order")
            << QList{A::row(3, 10, 0, 0, 9), A::row(7, 10, 1, 2, 3), A::row(7, 172, 16, 0, 1)} << false
            << u" 10.  1.  2.  3"_s;
    }
    void lookupAddress() {
        QFETCH(QList<kv::platform::AddressRow>, rows);
        QFETCH(bool, fails);
        FakeAddressTable addresses;
        addresses.rows.assign(rows.begin(), rows.end());
        addresses.fails = fails;
        QTEST(TConnection::LookupAddress(7, addresses), "text");
    }

    void macText_data() {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<QString>("text");
        // A zero length still yields six zero bytes.
        QTest::newRow("no address") << 0u << u"00-00-00-00-00-00"_s;
        QTest::newRow("six bytes") << 6u << u"00-1B-2C-3D-4E-5F"_s;
        QTest::newRow("eight bytes") << 8u << u"00-1B-2C-3D-4E-5F-60-7A"_s;
        // The length is capped at the eight bytes that physAddr holds.
        QTest::newRow("longer than the row holds") << 20u << u"00-1B-2C-3D-4E-5F-60-7A"_s;
    }
    void macText() {
        QFETCH(quint32, length);
        InterfaceRow r = row(0);
        r.physAddrLen = length;
        r.physAddr = {0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x7a};
        QTEST(TConnection::PhysicalAddressText(r), "text");
    }

    // The unit is picked from the raw value at each power of 1000, then shown with two decimals.
    // Because of this, 999999 and 999999999 round up to 1000.00 in the lower unit.
    void formatBitRate_data() {
        QTest::addColumn<quint32>("bps");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0u << u"0.00 bps"_s;
        QTest::newRow("999") << 999u << u"999.00 bps"_s;
        QTest::newRow("1,000") << 1000u << u"1.00 Kbps"_s;
        // 1005 / 1000 = 1.005 rounds half up to 1.01.
        QTest::newRow("1,005 rounds half up") << 1005u << u"1.01 Kbps"_s;
        QTest::newRow("12,500") << 12500u << u"12.50 Kbps"_s;
        QTest::newRow("999,999 stays in Kbps") << 999999u << u"1000.00 Kbps"_s;
        QTest::newRow("1,000,000") << 1000000u << u"1.00 Mbps"_s;
        QTest::newRow("1,500,000") << 1500000u << u"1.50 Mbps"_s;
        QTest::newRow("999,999,999 stays in Mbps") << 999999999u << u"1000.00 Mbps"_s;
        QTest::newRow("1,000,000,000") << 1000000000u << u"1.00 Gbps"_s;
        // The largest 32-bit value, 4294967295, shows as 4.29 Gbps.
        QTest::newRow("largest") << 4294967295u << u"4.29 Gbps"_s;
    }
    void formatBitRate() {
        QFETCH(quint32, bps);
        QTEST(kv::FormatBitRate(bps), "text");
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestTConnection)
#include "tst_tconnection.moc"
