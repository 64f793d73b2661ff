/*
 * Checks the counter end to end on a real veth link between two network namespaces. Two Probe
 * processes, one in each namespace, take text commands and answer with word lists: the receiver
 * listens on the far end, and the counter monitors the counted end, ticks, sends UDP datagrams and
 * ticks again. Its totals are compared with the kernel's octet figures read around the send, and
 * with a floor built from payload plus headers. Deleting the interface at the end must make the
 * counter report it gone and store in plus out.
 */
#include "tests/support/machine/NetworkNamespaces.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using kv::test::kernelOctets;
using kv::test::NamespacePair;
using kv::test::Octets;
using Probe = kv::test::NamespacedProgram;

// End to end on real interfaces: two network namespaces joined by a veth pair, the
// counter's engine reading the interface table inside one of them, and the kernel's own
// figures to compare with. Needs root and iproute2; skipped otherwise.

namespace {
const NamespacePair::End& counted = NamespacePair::countedEnd();
const NamespacePair::End& far = NamespacePair::farEnd();
constexpr int udpPort = 9999;
constexpr int payload = 1000;
constexpr int datagrams = 50;
// Per-datagram header cost: 8 octets of UDP, 20 of IPv4 without options and 14 of Ethernet, so a
// 1000-octet payload takes at least 1042 octets on the wire.
constexpr int udpIpEthernetOverhead = 8 + 20 + 14;

// The second field of the Uid line is the effective UID: "Uid:\t0\t0\t0\t0" splits into four ids,
// and the second is "0". An unreadable file or a missing line counts as not root.
bool runningAsRoot() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            return ids.size() > 1 && ids.at(1) == "0";
        }
    }
    return false;
}

struct Tick {
    bool connected = false;
    quint64 in = 0;
    quint64 out = 0;
    quint64 inDelta = 0;
    quint64 outDelta = 0;
    quint64 stored = 0;
};

// Takes exactly seven words starting with "tick", then in order: the connected flag (only "1" is
// true), in, out, in delta, out delta and stored. A non-numeric field becomes 0 through
// toULongLong.
bool parseTick(const QStringList& words, Tick* tick) {
    if (words.size() != 7 || words.first() != u"tick"_s)
        return false;
    tick->connected = words.at(1) == u"1"_s;
    tick->in = words.at(2).toULongLong();
    tick->out = words.at(3).toULongLong();
    tick->inDelta = words.at(4).toULongLong();
    tick->outDelta = words.at(5).toULongLong();
    tick->stored = words.at(6).toULongLong();
    return true;
}
} // namespace

class TestNetnsCounter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (!runningAsRoot())
            QSKIP("needs root to make network namespaces");
        if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
            QSKIP("needs iproute2 (ip)");
    }

    void vethCounterMatchesTheKernel() {
        NamespacePair ns;
        if (!ns.made())
            QSKIP("network namespaces cannot be made here");

        QVERIFY(ns.joinQuietly(counted, far));

        auto receiver = std::make_unique<Probe>(ns.b(), QStringLiteral(KV_NETNS_PROBE));
        auto counter = std::make_unique<Probe>(ns.a(), QStringLiteral(KV_NETNS_PROBE));
        QVERIFY(receiver->started() && counter->started());
        QCOMPARE(receiver->ask(u"listen %1 %2"_s.arg(far.address).arg(udpPort)), (QStringList{u"listen"_s, u"1"_s}));
        const QStringList monitor = counter->ask(u"monitor "_s + counted.name);
        // The reply needs at least three words and a second word other than "0"; the whole reply
        // is printed on failure.
        QVERIFY2(monitor.size() >= 3 && monitor.at(1) != u"0"_s, qPrintable(monitor.join(u' ')));

        // The first tick sees the interface: its counter starts here, and it is current.
        Tick first;
        QVERIFY(parseTick(counter->ask(u"tick"_s), &first));
        QVERIFY(first.connected);
        QCOMPARE(first.out, 0u);
        // The kernel snapshot follows the first tick, so the kernel's differences cover the same
        // span as the second tick's totals.
        Octets before;
        QVERIFY(kernelOctets(ns.a(), counted.name, &before));

        QCOMPARE(counter->ask(u"send %1 %2 %3 %4"_s.arg(far.address).arg(udpPort).arg(payload).arg(datagrams)),
                 (QStringList{u"sent"_s, QString::number(payload * datagrams)}));
        QCOMPARE(receiver->ask(u"wait %1"_s.arg(datagrams)),
                 (QStringList{u"received"_s, QString::number(datagrams), QString::number(payload * datagrams)}));

        Tick second;
        QVERIFY(parseTick(counter->ask(u"tick"_s), &second));
        Octets after;
        QVERIFY(kernelOctets(ns.a(), counted.name, &after));

        QVERIFY(second.connected);
        // Since the first tick's out was 0, the second tick's totals and out delta cover only this
        // send, and they must equal the kernel's figures exactly.
        QCOMPARE(second.out, after.tx - before.tx);
        QCOMPARE(second.in, after.rx - before.rx);
        QCOMPARE(second.outDelta, second.out);
        // With 50 datagrams, 50 × 1042 = 52100 octets is the floor; the 2048 above it leaves room
        // for other frames on the link.
        const quint64 withHeaders = quint64(datagrams) * (payload + udpIpEthernetOverhead);
        qInfo("sent %d octets of payload; counted %llu out, %llu in; the kernel: %llu out, %llu in",
              payload * datagrams, second.out, second.in, after.tx - before.tx, after.rx - before.rx);
        QVERIFY2(second.out >= withHeaders && second.out < withHeaders + 2048,
                 qPrintable(u"counted %1 octets out for %2 sent with headers"_s.arg(second.out).arg(withHeaders)));

        // The interface goes away: its block, with everything counted, is stored.
        QVERIFY(kv::test::runIp({u"-n"_s, ns.a(), u"link"_s, u"del"_s, counted.name}));
        Tick gone;
        QVERIFY(parseTick(counter->ask(u"tick"_s), &gone));
        QVERIFY(!gone.connected);
        // The stored total must equal exactly the second tick's in plus out, so nothing may be
        // counted between that tick and the deletion.
        QCOMPARE(gone.stored, second.in + second.out);
    }
};

QTEST_GUILESS_MAIN(TestNetnsCounter)
#include "tst_netns_counter.moc"
