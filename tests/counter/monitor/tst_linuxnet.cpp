/*
 * Checks the Linux platform layer against a directory tree built by SysRootFixture. machine()
 * writes sysfs, udev and /proc/net/dev files for six interfaces, and LinuxInterfaceTable::read
 * turns them into InterfaceRow values whose type, status, speed, description, address text and
 * octet counts the tests compare. The table object keeps descriptions between reads, so tests that
 * change files reuse one MachineTable and read again. PppdRemoteAccess is checked the same way,
 * from pid files under /run and process names under /proc. The last two tests read the running
 * machine's loopback interface and address table instead of a prepared tree.
 */
#include "counter_app/core/monitor/TConnection.h"
#include "platform/linux/AdapterDescription.h"
#include "platform/linux/LinuxAddressTable.h"
#include "platform/linux/LinuxInterfaceTable.h"
#include "platform/linux/PppdRemoteAccess.h"
#include "tests/counter/doubles/SysRootFixture.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>

using namespace Qt::StringLiterals;
using kv::platform::InterfaceRow;
using State = kv::platform::RemoteAccess::ConnectionState;

namespace {
using SysRoot = kv::test::SysRootFixture;

// lo, an Ethernet card that udev knows, a wireless card that udev lists under another name,
// a dial-up link that is up and one that is still negotiating, and a tunnel.
void machine(SysRoot& root, quint64 ethIn = 9876543210123) {
    // The values after the index are what this interface's sysfs files hold; the rows test lists
    // what each one turns into in the table.
    root.netInterface(u"lo"_s, 1, 772, "0x9", "unknown", "00:00:00:00:00:00");
    // eth0's speed file says 1000 and its row reports 1000000000, so the file's figure is
    // multiplied by 1000000.
    root.netInterface(u"eth0"_s, 2, 1, "0x1003", "up", "02:fc:00:0a:b0:01", "1000");
    root.netInterface(u"wlan0"_s, 3, 1, "0x1003", "dormant", "60:7a:00:00:00:01");
    // eth0 and wlan0 share type and flags; this wireless directory is what makes wlan0 come out as
    // Ieee80211 in the rows test.
    root.mkdir(u"/sys/class/net/wlan0/wireless"_s);
    root.netInterface(u"ppp0"_s, 7, 512, "0x10d1", "unknown", "");
    // ppp1's flags differ from ppp0's; tableOrderAndDialUpPresence shows that with these the row
    // is left out, and that with ppp0's value it is listed.
    root.netInterface(u"ppp1"_s, 8, 512, "0x1090", "unknown", "", QByteArray(), QByteArray());
    root.netInterface(u"tun0"_s, 9, 65534, "0x1091", "down", "", QByteArray(), "0\n");
    // udev data is found by index: n2 belongs to eth0, index 2. The blank after the model name
    // does not reach the description.
    root.write(u"/run/udev/data/n2"_s, "I:123\nE:ID_NET_NAME=eth0\nE:ID_MODEL_FROM_DATABASE=Ethernet Connection (7) "
                                       "I219-V \nE:ID_VENDOR_FROM_DATABASE=Intel Corporation\n");
    // n3 is found through wlan0's index but names wlp2s0, so its model is ignored and wlan0's
    // description is its bare name.
    root.write(u"/run/udev/data/n3"_s, "E:ID_NET_NAME=wlp2s0\nE:ID_MODEL_FROM_DATABASE=Wireless 8265\n");
    // Each line gives an interface's in and out byte counts; eth0's default in-count is above
    // 2^32, so the row shows whether 64-bit counts survive.
    root.procNetDevLines(SysRoot::devLine("    lo", 1000, 1000) + SysRoot::devLine("  eth0", ethIn, 4096) +
                         SysRoot::devLine(" wlan0", 5, 6) + SysRoot::devLine("  ppp0", 700, 800) +
                         SysRoot::devLine("  ppp1", 0, 0) + SysRoot::devLine("  tun0", 0, 0));
}

// That machine and its interface table, which a test reads as the tick does.
struct MachineTable {
    // Builds the machine in the constructor, so the first read already sees all six interfaces.
    MachineTable() { machine(root); }
    bool read() { return table.read(rows); }

    SysRoot root;
    // Kept across reads, as a ticking caller keeps it, so a description looked up once stays with
    // its interface.
    kv::platform::LinuxInterfaceTable table;
    std::vector<InterfaceRow> rows;
};

// Finds a row by interface index rather than position; nullptr when no row carries that index,
// which tableOrderAndDialUpPresence uses to test absence.
const InterfaceRow* rowOf(const std::vector<InterfaceRow>& rows, std::uint32_t index) {
    const auto it = std::find_if(rows.begin(), rows.end(), [index](const InterfaceRow& r) { return r.index == index; });
    return it == rows.end() ? nullptr : &*it;
}

// Formats the address as the engine shows it: upper-case hex pairs joined by hyphens, e.g.
// 02:fc:00:0a:b0:01 gives 02-FC-00-0A-B0-01, and an empty address gives six 00 pairs.
QString macText(const InterfaceRow& row) {
    return kv::TConnection::PhysicalAddressText(row);
}

// Reads a file directly rather than through the table, trimmed of its newline; a file that cannot
// be opened gives an empty array, from which a parsed number comes out 0.
QByteArray readSys(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}
} // namespace

class TestLinuxNet final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One data row per interface of machine(); ppp1 has none because the table does not list it
    // until it is raised.
    void rows_data() {
        QTest::addColumn<quint32>("index");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<quint32>("status");
        QTest::addColumn<quint32>("speed");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<quint64>("in");
        QTest::addColumn<quint64>("out");
        // All 32 bits set: the speed reported where machine() gives an interface no speed.
        const quint32 unknownSpeed = 4294967295u;
        // lo's operstate is unknown, yet the row reports it Operational.
        QTest::newRow("loopback: unknown state, up with carrier")
            << 1u << quint32(InterfaceRow::SoftwareLoopback) << quint32(InterfaceRow::Operational) << unknownSpeed
            << u"lo"_s << u"00-00-00-00-00-00"_s << quint64(1000) << quint64(1000);
        // The description is the udev model followed by the interface name in parentheses.
        QTest::newRow("Ethernet with its udev model and a 64-bit counter")
            << 2u << quint32(InterfaceRow::EthernetCsmacd) << quint32(InterfaceRow::Operational) << 1000000000u
            << u"Ethernet Connection (7) I219-V (eth0)"_s << u"02-FC-00-0A-B0-01"_s << quint64(9876543210123)
            << quint64(4096);
        // A dormant operstate comes out as Connecting, and since the udev entry names another
        // interface, the description is just wlan0.
        QTest::newRow("wireless, udev entry of another interface")
            << 3u << quint32(InterfaceRow::Ieee80211) << quint32(InterfaceRow::Connecting) << unknownSpeed << u"wlan0"_s
            << u"60-7A-00-00-00-01"_s << quint64(5) << quint64(6);
        // Dial-up rows get a fixed description instead of their name, and their empty address
        // reads as zeros.
        QTest::newRow("dial-up link that is up")
            << 7u << quint32(InterfaceRow::Ppp) << quint32(InterfaceRow::Operational) << unknownSpeed
            << u"WAN (PPP/SLIP) Interface"_s << u"00-00-00-00-00-00"_s << quint64(700) << quint64(800);
        // tun0 is down and still listed, unlike ppp1, which is not up.
        QTest::newRow("tunnel that is down")
            << 9u << quint32(InterfaceRow::Tunnel) << quint32(InterfaceRow::Disconnected) << unknownSpeed << u"tun0"_s
            << u"00-00-00-00-00-00"_s << quint64(0) << quint64(0);
    }
    // Each data row builds a fresh MachineTable, so every case checks the first read of the same
    // machine.
    void rows() {
        MachineTable m;
        QVERIFY(m.read());
        QFETCH(quint32, index);
        const InterfaceRow* row = rowOf(m.rows, index);
        QVERIFY(row != nullptr);
        QTEST(row->type, "type");
        QTEST(row->operStatus, "status");
        QTEST(row->speed, "speed");
        QTEST(row->description, "description");
        QTEST(macText(*row), "mac");
        QTEST(row->inOctets, "in");
        QTEST(row->outOctets, "out");
    }

    // Rows come out here by ascending index, 1 to 9, and ppp1's index 8 is missing until its flags
    // change.
    void tableOrderAndDialUpPresence() {
        MachineTable m;
        QVERIFY(m.read());
        QList<quint32> order;
        for (const InterfaceRow& r : m.rows)
            order.append(r.index);
        // ppp1 exists but is not up yet: not in the table.
        QCOMPARE(order, (QList<quint32>{1, 2, 3, 7, 9}));

        // Once pppd raises it, it appears.
        m.root.write(u"/sys/class/net/ppp1/flags"_s, "0x10d1\n");
        // The same table reads again; nothing but the flags file has changed, and the row appears.
        QVERIFY(m.read());
        QVERIFY(rowOf(m.rows, 8) != nullptr);
        QCOMPARE(rowOf(m.rows, 8)->description, u"WAN (PPP/SLIP) Interface"_s);
    }

    void descriptionsKeptPerInterface() {
        MachineTable m;
        QVERIFY(m.read());

        // The counters move; the description is looked up once, not on every read.
        machine(m.root, 9876543299999);
        // A different model under the same index; the description stays as the first read found
        // it.
        m.root.write(u"/run/udev/data/n2"_s, "E:ID_MODEL_FROM_DATABASE=Something else\n");
        QVERIFY(m.read());
        QCOMPARE(rowOf(m.rows, 2)->description, u"Ethernet Connection (7) I219-V (eth0)"_s);
        // Counters, by contrast, are read anew each time: the rewritten 9876543299999 shows at
        // once.
        QCOMPARE(rowOf(m.rows, 2)->inOctets, quint64(9876543299999));

        // Re-created under a new index, it is another device and is described afresh.
        m.root.write(u"/sys/class/net/eth0/ifindex"_s, "12\n");
        // ID_MODEL_ENC wins over ID_MODEL here, its \x20 escapes becoming blanks rather than the
        // underscores ID_MODEL has.
        m.root.write(u"/run/udev/data/n12"_s, "E:ID_MODEL_ENC=USB\\x202.5G\\x20Adapter\nE:ID_MODEL=USB_2.5G_Adapter\n");
        QVERIFY(m.read());
        QCOMPARE(rowOf(m.rows, 12)->description, u"USB 2.5G Adapter (eth0)"_s);
    }

    // Past the first few interfaces the attributes are read by path rather than kept open;
    // those rows must follow the machine just the same.
    void manyInterfaces() {
        SysRoot root;
        QByteArray dev;
        // 24 interfaces with indexes 10 to 33, each with an in-count equal to its number and speed
        // 10000.
        for (int i = 0; i < 24; ++i) {
            const QString name = u"veth%1"_s.arg(i);
            root.netInterface(name, 10 + i, 1, "0x1003", "up", "02:00:00:00:00:01", "10000");
            dev += SysRoot::devLine(qPrintable(name), quint64(i), 0);
        }
        root.procNetDevLines(dev);
        kv::platform::LinuxInterfaceTable table;
        std::vector<InterfaceRow> rows;
        QVERIFY(table.read(rows));
        QCOMPARE(rows.size(), 24u);

        // Only the first and the last interface change, indexes 10 and 33.
        for (const int i : {0, 23}) {
            root.write(u"/sys/class/net/veth%1/operstate"_s.arg(i), "down\n");
            root.write(u"/sys/class/net/veth%1/speed"_s.arg(i), "100\n");
        }
        // veth23's in-count goes from 23 to 5000 by editing its /proc/net/dev line.
        root.procNetDevLines(dev.replace("veth23: 23 ", "veth23: 5000 "));
        QVERIFY(table.read(rows));
        for (const std::uint32_t index : {10u, 33u}) {
            QCOMPARE(rowOf(rows, index)->operStatus, quint32(InterfaceRow::Disconnected));
            // A speed file of 100 gives 100000000, for the kept-open and the read-by-path
            // attribute alike.
            QCOMPARE(rowOf(rows, index)->speed, 100000000u);
        }
        QCOMPARE(rowOf(rows, 33)->inOctets, 5000u);
        // veth22, untouched, keeps its up state, so no change spills to a neighbour.
        QCOMPARE(rowOf(rows, 32)->operStatus, quint32(InterfaceRow::Operational));
    }

    // A SysRoot with nothing written: the read fails and leaves the vector empty rather than
    // holding its three earlier rows.
    void unreadableTable() {
        SysRoot root;
        kv::platform::LinuxInterfaceTable table;
        std::vector<InterfaceRow> rows(3);
        QVERIFY(!table.read(rows));
        QVERIFY(rows.empty());
    }

    void udevModelName_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("model");
        // Leading blanks and a trailing tab are trimmed.
        QTest::newRow("from the hardware database")
            << QByteArray("E:ID_MODEL_FROM_DATABASE=  I350 Gigabit\t\n") << u"I350 Gigabit"_s;
        // ID_MODEL_FROM_DATABASE is taken even though ID_MODEL comes first.
        QTest::newRow("database name wins")
            << QByteArray("E:ID_MODEL=X\nE:ID_MODEL_FROM_DATABASE=RTL8111\n") << u"RTL8111"_s;
        QTest::newRow("encoded model") << QByteArray("E:ID_MODEL_ENC=AX88179\\x20Gigabit\n") << u"AX88179 Gigabit"_s;
        // Underscores in a plain ID_MODEL are kept as they are.
        QTest::newRow("plain model") << QByteArray("E:ID_MODEL=AX88179_Gigabit\n") << u"AX88179_Gigabit"_s;
        QTest::newRow("no model") << QByteArray("E:ID_NET_DRIVER=veth\n") << QString();
        // An entry whose INTERFACE names another interface gives nothing for eth0.
        QTest::newRow("entry of another interface")
            << QByteArray("E:INTERFACE=eth1\nE:ID_MODEL_FROM_DATABASE=RTL8111\n") << QString();
    }
    void udevModelName() {
        QFETCH(QByteArray, entry);
        // Every case asks for eth0.
        QTEST(kv::platform::AdapterDescription::modelName(entry, u"eth0"_s), "model");
    }

    void pppdConnections() {
        SysRoot root;
        // A file ppp-<entry>.pid holds the pppd process number and, once known, the interface
        // name; the entry name comes from the file name.
        root.write(u"/run/ppp-T-Online.pid"_s, "4242\nppp0\n");
        root.write(u"/proc/4242/comm"_s, "pppd\n");
        root.write(u"/sys/class/net/ppp0/flags"_s, "0x10d1\n");
        root.write(u"/run/ppp-Arcor.pid"_s, "4343\n");
        root.write(u"/proc/4343/comm"_s, "pppd\n");
        root.write(u"/run/ppp-gone.pid"_s, "4444\n");   // pppd no longer runs
        root.write(u"/run/ppp-reused.pid"_s, "4545\n"); // its number now belongs to another program
        root.write(u"/proc/4545/comm"_s, "bash\n");
        // sshd.pid lacks the ppp- prefix and is not read as a connection.
        root.write(u"/run/sshd.pid"_s, "4646\n");
        kv::platform::PppdRemoteAccess remote;

        // First query: the list changed from nothing, so it reports true. The two stale files
        // leave two live connections.
        QVERIFY(remote.queryActive());
        QCOMPARE(remote.activeCount(), 2);
        // Entries come out sorted by name, not in the order their files were written.
        QCOMPARE(remote.entryName(0), u"Arcor"_s);
        QCOMPARE(remote.entryName(1), u"T-Online"_s);
        // The handle is the pppd process number.
        QCOMPARE(remote.handle(1), 4242);
        // Connected needs the interface named in the pid file to have flags that read as up.
        QCOMPARE(remote.connectStatus(4242).value(), State::Connected);
        QCOMPARE(remote.connectStatus(4343).value(), State::Connecting); // no interface yet
        // A process that no longer exists gives no status at all.
        QVERIFY(!remote.connectStatus(4444).ok());

        // Nothing changed since the last query, so it reports false.
        QVERIFY(!remote.queryActive());
        // A link that goes down is no change of the list, but of the connection's state.
        root.write(u"/sys/class/net/ppp0/flags"_s, "0x1090\n");
        QVERIFY(!remote.queryActive());
        QCOMPARE(remote.connectStatus(4242).value(), State::Connecting);

        root.removeDir(u"/proc/4343"_s);
        QVERIFY(!remote.connectStatus(4343).ok());
        // Once 4343's process is gone, the list shrinks, and that counts as a change.
        QVERIFY(remote.queryActive());
        QCOMPARE(remote.activeCount(), 1);
        QCOMPARE(remote.entryName(0), u"T-Online"_s);
        // An index past the end gives an empty name.
        QCOMPARE(remote.entryName(1), QString());

        // The same entry redialled is another connection.
        root.write(u"/run/ppp-T-Online.pid"_s, "5000\nppp0\n");
        root.write(u"/proc/5000/comm"_s, "pppd\n");
        QVERIFY(remote.queryActive());
        QCOMPARE(remote.handle(0), 5000);
    }

    void pppdKeepsEightConnections() {
        SysRoot root;
        // Ten pppd processes named link0 to link9, which sort in that order.
        for (int i = 0; i < 10; ++i) {
            root.write(u"/run/ppp-link%1.pid"_s.arg(i), QByteArray::number(6000 + i) + '\n');
            root.write(u"/proc/%1/comm"_s.arg(6000 + i), "pppd\n");
        }
        kv::platform::PppdRemoteAccess remote;
        QVERIFY(remote.queryActive());
        // The count reports all ten connections.
        QCOMPARE(remote.activeCount(), 10);
        QCOMPARE(remote.entryName(7), u"link7"_s);
        // Names and handles are kept for the first eight only; the ninth and tenth give an empty
        // name and handle 0.
        QCOMPARE(remote.entryName(8), QString());
        QCOMPARE(remote.handle(9), 0);
        QVERIFY(!remote.queryActive());
    }

    // This machine's own table: the loopback interface carries what is sent over it.
    void realLoopback() {
        // With KV_SYSROOT unset the table reads the running machine's files, the same ones readSys
        // opens below.
        qunsetenv("KV_SYSROOT");
        kv::platform::LinuxInterfaceTable table;
        std::vector<InterfaceRow> before;
        QVERIFY(table.read(before));
        const auto lo = std::find_if(before.begin(), before.end(),
                                     [](const InterfaceRow& r) { return r.type == InterfaceRow::SoftwareLoopback; });
        QVERIFY(lo != before.end());
        // The table's loopback index matches the kernel's own.
        QCOMPARE(lo->index, readSys(u"/sys/class/net/lo/ifindex"_s).toUInt());
        QCOMPARE(lo->operStatus, quint32(InterfaceRow::Operational));
        QCOMPARE(macText(*lo), u"00-00-00-00-00-00"_s);
        // The kernel's own figure, read just after, can only be the same or a little higher.
        const quint64 kernelIn = readSys(u"/sys/class/net/lo/statistics/rx_bytes"_s).toULongLong();
        // Bytes may pass over lo between the two reads, so up to 1 MiB of difference is allowed.
        QVERIFY(kernelIn >= lo->inOctets && kernelIn - lo->inOctets < 1024 * 1024);

        QUdpSocket receiver;
        // Port 0 lets the system pick a free port, read back by localPort().
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        QUdpSocket sender;
        const QByteArray datagram(1200, 'k');
        // 25 datagrams of 1200 bytes make 30000 bytes, which lo must show both as sent and as
        // received.
        constexpr int count = 25;
        for (int i = 0; i < count; ++i)
            QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, receiver.localPort()), datagram.size());
        int received = 0;
        // Retried for up to 5000 ms; each try drains whatever has arrived and counts it.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                while (receiver.hasPendingDatagrams()) {
                    receiver.receiveDatagram();
                    ++received;
                }
                return received == count;
            }(),
            5000);

        std::vector<InterfaceRow> after;
        QVERIFY(table.read(after));
        const auto lo2 =
            std::find_if(after.begin(), after.end(), [&](const InterfaceRow& r) { return r.index == lo->index; });
        QVERIFY(lo2 != after.end());
        // Headers make the counters grow by more than the payload, so both checks ask for at least
        // this much.
        const quint64 sent = quint64(count) * quint64(datagram.size());
        QVERIFY2(lo2->outOctets - lo->outOctets >= sent,
                 qPrintable(u"out grew by %1, sent %2"_s.arg(lo2->outOctets - lo->outOctets).arg(sent)));
        QVERIFY2(lo2->inOctets - lo->inOctets >= sent,
                 qPrintable(u"in grew by %1, sent %2"_s.arg(lo2->inOctets - lo->inOctets).arg(sent)));
    }

    void realAddressTable() {
        kv::platform::LinuxAddressTable addresses;
        const quint32 loIndex = readSys(u"/sys/class/net/lo/ifindex"_s).toUInt();
        // lo's index maps to the loopback address, written with each part right-aligned to three
        // characters.
        QCOMPARE(kv::TConnection::LookupAddress(loIndex, addresses), u"127.  0.  0.  1"_s);
        std::vector<kv::platform::AddressRow> rows;
        QVERIFY(addresses.read(rows));
        // The rows come out ordered by address.
        QVERIFY(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& a, const auto& b) { return a.address < b.address; }));
    }
};

QTEST_GUILESS_MAIN(TestLinuxNet)
#include "tst_linuxnet.moc"
