/*
 * Checks the Linux sources behind the connection list. Most cases read a root built by
 * SysRootFixture: LinuxAdapterInventory's adapter and configuration instances come from a fake
 * sysfs and udev data and must agree with LinuxInterfaceTable. InterfaceAddressing's parsing of
 * the kernel's IPv4 and IPv6 route tables is checked as well, and so is PppdPhonebook's reading of
 * peer option files. Most inventory cases build the same machine through machine(), query an
 * adapter class with query() and find an instance by its Index with byIndex(). They read each
 * property through propertyOf(). thisMachine alone reads the interfaces of a live network
 * namespace rather than a built root.
 */
#include "platform/AddressTable.h"
#include "platform/linux/InterfaceAddressing.h"
#include "platform/linux/LinuxAdapterInventory.h"
#include "platform/linux/LinuxAddressTable.h"
#include "platform/linux/LinuxInterfaceTable.h"
#include "platform/linux/PppdPhonebook.h"
#include "tests/counter/doubles/HostInterfaces.h"
#include "tests/counter/doubles/SysRootFixture.h"
#include "tests/support/machine/NetworkNamespaces.h"
#include "tests/support/machine/PrivateMachine.h"

#include <QTest>

#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;
using kv::platform::AdapterInstance;
using kv::platform::AdapterValue;
using kv::platform::InterfaceRow;
using kv::platform::PppdPhonebook;
using kv::test::interfaceNameOf;
using AdapterClass = kv::platform::AdapterInventory::AdapterClass;

namespace {
// Interface types as sysfs reports them, the ARPHRD values of Linux's if_arp.h: Ethernet, PPP,
// loopback and none.
constexpr int arpEther = 1;
constexpr int arpPpp = 512;
constexpr int arpLoopback = 772;
constexpr int arpNone = 65534;

QList<AdapterInstance> query(AdapterClass adapterClass) {
    kv::platform::LinuxAdapterInventory inventory;
    kv::Result<QList<AdapterInstance>> instances = inventory.instances(adapterClass);
    // A failed query warns with its message and yields an empty list, so the case fails on the
    // missing adapter and not on a bad Result.
    if (!instances.ok())
        qWarning("%s", qPrintable(instances.error().message));
    return instances.ok() ? *instances : QList<AdapterInstance>();
}

AdapterValue propertyOf(const AdapterInstance& instance, const QString& name) {
    const kv::Result<AdapterValue> value = instance.property(name);
    // A failed read becomes a text value carrying its message, so a comparison shows why it failed
    // instead of a bare mismatch.
    return value.ok() ? *value : AdapterValue::text(u"<failed: "_s + value.error().message + u'>');
}

const AdapterInstance* byIndex(const QList<AdapterInstance>& instances, qint64 index) {
    // Linear search by the Index property; the pointer points into the list passed, which must
    // outlive it, and is null when no instance has that index.
    const auto it = std::find_if(instances.begin(), instances.end(), [index](const AdapterInstance& instance) {
        return propertyOf(instance, u"Index"_s) == AdapterValue::integer(index);
    });
    return it == instances.end() ? nullptr : &*it;
}

// lo, an Ethernet card that udev knows, a wireless card, a switched-off card of the same
// model as the first, a dial-up link and a tunnel.
void machine(kv::test::SysRootFixture& root) {
    // lo has index 1 and the loopback type, so its adapter has no connection, type or address, as
    // adapters_data expects.
    root.netInterface(u"lo"_s, 1, arpLoopback, "0x9", "unknown", "00:00:00:00:00:00");
    root.netInterface(u"eth0"_s, 2, arpEther, "0x1003", "up", "02:fc:00:0a:b0:01", "1000");
    // udev's data for index 2 gives the model that eth0's description starts with; the interface
    // name is appended because eth1 has the same model.
    root.write(u"/run/udev/data/n2"_s, "E:ID_NET_NAME=eth0\nE:ID_MODEL_FROM_DATABASE=Ethernet Connection (7) I219-V\n");
    root.netInterface(u"wlan0"_s, 5, arpEther, "0x1003", "dormant", "60:7a:00:00:00:01");
    // With no udev data for index 5, wlan0's description is its bare name.
    root.mkdir(u"/sys/class/net/wlan0/wireless"_s);
    // eth1 is down, which adapters_data expects as status 0, against 2 for eth0's up and 1 for
    // wlan0's dormant.
    root.netInterface(u"eth1"_s, 3, arpEther, "0x1002", "down", "02:fc:00:0a:b0:02");
    root.write(u"/run/udev/data/n3"_s, "E:ID_NET_NAME=eth1\nE:ID_MODEL_FROM_DATABASE=Ethernet Connection (7) I219-V\n");
    // ppp0 and tun0 have no hardware address, so neither gets a configuration.
    root.netInterface(u"ppp0"_s, 7, arpPpp, "0x10d1", "unknown", "");
    root.netInterface(u"tun0"_s, 9, arpNone, "0x1091", "unknown", "");
    root.procNetDev({u"lo"_s, u"eth0"_s, u"wlan0"_s, u"eth1"_s, u"ppp0"_s, u"tun0"_s});
}

void writePeer(kv::test::SysRootFixture& root, const QString& name, const QByteArray& options) {
    root.write(u"/etc/ppp/peers/"_s + name, options);
}
} // namespace

Q_DECLARE_METATYPE(AdapterValue)

class TestConnectionSources final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The properties the connection list and the counter rely on, per kind of interface.
    void adapters_data() {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QString>("property");
        QTest::addColumn<AdapterValue>("value");

        // A default AdapterValue is the null that a missing property yields.
        const AdapterValue null;
        QTest::newRow("eth0 connection") << qint64(2) << u"NetConnectionID"_s << AdapterValue::text(u"eth0"_s);
        QTest::newRow("eth0 description")
            << qint64(2) << u"Description"_s << AdapterValue::text(u"Ethernet Connection (7) I219-V (eth0)"_s);
        QTest::newRow("eth0 type") << qint64(2) << u"AdapterType"_s << AdapterValue::text(u"Ethernet 802.3"_s);
        QTest::newRow("eth0 connected") << qint64(2) << u"NetConnectionStatus"_s << AdapterValue::integer(2);
        // Speed is read in Mbit/s: eth0's 1000 becomes 1,000,000,000 bit/s.
        QTest::newRow("eth0 speed") << qint64(2) << u"Speed"_s << AdapterValue::integer(1000000000);
        // The address is reported in upper case.
        QTest::newRow("eth0 address") << qint64(2) << u"MACAddress"_s << AdapterValue::text(u"02:FC:00:0A:B0:01"_s);
        // The caption prefixes the description with the index as eight digits: 2 gives [00000002].
        QTest::newRow("eth0 caption") << qint64(2) << u"Caption"_s
                                      << AdapterValue::text(u"[00000002] Ethernet Connection (7) I219-V (eth0)"_s);
        // Two adapters of one model are told apart by their interface names.
        QTest::newRow("eth1 description")
            << qint64(3) << u"Description"_s << AdapterValue::text(u"Ethernet Connection (7) I219-V (eth1)"_s);
        QTest::newRow("eth0 null") << qint64(2) << u"ErrorDescription"_s << null;
        QTest::newRow("wireless is Ethernet") << qint64(5) << u"AdapterTypeID"_s << AdapterValue::integer(0);
        QTest::newRow("wireless connecting") << qint64(5) << u"NetConnectionStatus"_s << AdapterValue::integer(1);
        QTest::newRow("wireless description") << qint64(5) << u"Description"_s << AdapterValue::text(u"wlan0"_s);
        QTest::newRow("switched off") << qint64(3) << u"NetConnectionStatus"_s << AdapterValue::integer(0);
        QTest::newRow("loopback has no connection") << qint64(1) << u"NetConnectionID"_s << null;
        QTest::newRow("loopback has no type") << qint64(1) << u"AdapterType"_s << null;
        QTest::newRow("loopback has no address") << qint64(1) << u"MACAddress"_s << null;
        QTest::newRow("dial-up has no connection") << qint64(7) << u"NetConnectionID"_s << null;
        QTest::newRow("dial-up is WAN") << qint64(7) << u"AdapterType"_s
                                        << AdapterValue::text(u"Wide Area Network (WAN)"_s);
        QTest::newRow("dial-up description")
            << qint64(7) << u"Description"_s << AdapterValue::text(u"WAN (PPP/SLIP) Interface"_s);
        // Unlike ppp0, the tunnel has a connection name.
        QTest::newRow("tunnel connection") << qint64(9) << u"NetConnectionID"_s << AdapterValue::text(u"tun0"_s);
    }
    void adapters() {
        QFETCH(qint64, index);
        QFETCH(QString, property);
        QFETCH(AdapterValue, value);
        kv::test::SysRootFixture root;
        machine(root);
        const QList<AdapterInstance> adapters = query(AdapterClass::Win32_NetworkAdapter);
        const AdapterInstance* adapter = byIndex(adapters, index);
        QVERIFY(adapter != nullptr);
        QCOMPARE(propertyOf(*adapter, property), value);
    }

    // The description is the interface table's, so a chosen adapter is found again by the
    // counter; adapters come in index order, and only those with a hardware address have a
    // configuration.
    void adaptersMatchInterfaceTable() {
        kv::test::SysRootFixture root;
        machine(root);
        const QList<AdapterInstance> adapters = query(AdapterClass::Win32_NetworkAdapter);
        QList<qint64> order;
        for (const AdapterInstance& adapter : adapters)
            order.append(propertyOf(adapter, u"Index"_s).toInteger());
        // wlan0 (5) was set up before eth1 (3), so the order follows the index, not the setup.
        QCOMPARE(order, (QList<qint64>{1, 2, 3, 5, 7, 9}));

        kv::platform::LinuxInterfaceTable table;
        std::vector<InterfaceRow> rows;
        QVERIFY(table.read(rows));
        QVERIFY(rows.size() >= 5);
        for (const InterfaceRow& row : rows) {
            const AdapterInstance* adapter = byIndex(adapters, row.index);
            QVERIFY(adapter != nullptr);
            // Every row of the table has an adapter with the very description the table gives.
            QCOMPARE(propertyOf(*adapter, u"Description"_s).toText(), row.description);
        }

        QList<qint64> configured;
        // Each configuration's description equals its adapter's.
        for (const AdapterInstance& configuration : query(AdapterClass::Win32_NetworkAdapterConfiguration)) {
            configured.append(propertyOf(configuration, u"Index"_s).toInteger());
            QCOMPARE(propertyOf(configuration, u"Description"_s),
                     propertyOf(*byIndex(adapters, configured.last()), u"Description"_s));
        }
        // Only the three cards have a configuration: lo, ppp0 and tun0 do not.
        QCOMPARE(configured, (QList<qint64>{2, 3, 5}));
    }

    void missingSysfsIsAnError() {
        // An empty root, with no /sys/class/net in it.
        kv::test::SysRootFixture root;
        kv::platform::LinuxAdapterInventory inventory;
        for (AdapterClass adapterClass :
             {AdapterClass::Win32_NetworkAdapter, AdapterClass::Win32_NetworkAdapterConfiguration}) {
            const kv::Result<QList<AdapterInstance>> instances = inventory.instances(adapterClass);
            QVERIFY(!instances.ok());
            // The error names the folder that is missing.
            QVERIFY(instances.error().message.contains(u"/sys/class/net"_s));
        }
    }

    void gateways() {
        const QByteArray ipv4 = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                                "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                                "wlan0\t00000000\t00000000\t0001\t0\t0\t600\t00000000\t0\t0\t0\n"
                                "wlan0\t00000000\t01000A0A\t0003\t0\t0\t600\t00000000\t0\t0\t0\n";
        // In /proc/net/ipv6_route form the fifth field is the next hop: fe80…0001 gives fe80::1,
        // while the second row's zero next hop gives none; in eth0's list the IPv4 gateway comes
        // first.
        const QByteArray ipv6 = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     eth0\n"
                                "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                                "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";
        const QHash<QString, QStringList> gateways = kv::platform::InterfaceAddressing::parseGateways(ipv4, ipv6);
        QCOMPARE(gateways.value(u"eth0"_s), (QStringList{u"192.168.1.1"_s, u"fe80::1"_s}));
        QCOMPARE(gateways.value(u"wlan0"_s), (QStringList{u"10.10.0.1"_s}));
    }

    // This machine: its Ethernet interface is an adapter with its name as connection name,
    // the interface table's description, and its IPv4 address in its configuration. The case
    // runs inside a network namespace of its own, whose one interface is up.
    void thisMachine() {
        KV_RUN_CASE_IN_OWN_NETWORK("thisMachine");
        kv::platform::LinuxInterfaceTable table;
        std::vector<InterfaceRow> rows;
        QVERIFY(table.read(rows));
        // The first operational Ethernet row is the interface this case is about.
        const auto ethernet = std::find_if(rows.begin(), rows.end(), [](const InterfaceRow& row) {
            return row.type == InterfaceRow::EthernetCsmacd && row.operStatus == InterfaceRow::Operational;
        });
        QVERIFY(ethernet != rows.end());
        const QString name = interfaceNameOf(ethernet->index);
        // It must be the counted end of the namespace pair.
        QCOMPARE(name, kv::test::NamespacePair::countedEnd().name);

        const QList<AdapterInstance> adapters = query(AdapterClass::Win32_NetworkAdapter);
        const AdapterInstance* adapter = byIndex(adapters, ethernet->index);
        QVERIFY(adapter != nullptr);
        QCOMPARE(propertyOf(*adapter, u"NetConnectionID"_s), AdapterValue::text(name));
        QCOMPARE(propertyOf(*adapter, u"Description"_s), AdapterValue::text(ethernet->description));
        QCOMPARE(propertyOf(*adapter, u"AdapterType"_s), AdapterValue::text(u"Ethernet 802.3"_s));

        const QList<AdapterInstance> configurations = query(AdapterClass::Win32_NetworkAdapterConfiguration);
        const AdapterInstance* configuration = byIndex(configurations, ethernet->index);
        QVERIFY(configuration != nullptr);
        std::vector<kv::platform::AddressRow> addresses;
        QVERIFY(kv::platform::LinuxAddressTable().read(addresses));
        const auto own = std::find_if(addresses.begin(), addresses.end(), [&](const kv::platform::AddressRow& row) {
            return row.index == ethernet->index;
        });
        QVERIFY(own != addresses.end());
        // The first four bytes of the address row, dotted, are the IPv4 address the namespace gave
        // the interface.
        const QString first =
            u"%1.%2.%3.%4"_s.arg(own->address[0]).arg(own->address[1]).arg(own->address[2]).arg(own->address[3]);
        QCOMPARE(first, kv::test::NamespacePair::countedEnd().address);
        const AdapterValue listed = propertyOf(*configuration, u"IPAddress"_s);
        QCOMPARE(listed.type(), AdapterValue::Type::TextArray);
        // The message lists what was found, in case the address is missing.
        QVERIFY2(listed.toTextArray().contains(first), qPrintable(listed.toTextArray().join(u' ')));
        QCOMPARE(propertyOf(*configuration, u"IPEnabled"_s), AdapterValue::boolean(true));
    }

    void pppdOptions_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QString>("deviceName");

        // A tty path after a comment line is the device; the chat command and auth options are
        // not.
        QTest::newRow("modem") << QByteArray("# dial the provider\n/dev/ttyS0 115200\nconnect \"/usr/sbin/chat -v "
                                             "-f /etc/chatscripts/provider\"\nnoauth defaultroute\n")
                               << u"modem"_s << u"/dev/ttyS0"_s;
        // A bare tty name gains /dev/.
        QTest::newRow("short tty name") << QByteArray("ttyUSB0\n460800 crtscts\n") << u"modem"_s << u"/dev/ttyUSB0"_s;
        // When several ttys are given, the last one is the device.
        QTest::newRow("the last device counts")
            << QByteArray("/dev/ttyS0\n/dev/ttyACM0\n") << u"modem"_s << u"/dev/ttyACM0"_s;
        // Paths that are arguments of options do not count as devices.
        QTest::newRow("file argument is no device")
            << QByteArray("file /dev/ppp-options\nlogfile /dev/null\n") << u"modem"_s << QString();
        // Neither a whole comment line nor a comment after an option counts.
        QTest::newRow("commented device")
            << QByteArray("#/dev/ttyS1\nnoauth # /dev/ttyS2\n") << u"modem"_s << QString();
        QTest::newRow("tunnel") << QByteArray("pty \"pptp vpn.example.com --nolaunchpppd\"\nname alice\nremotename "
                                              "PPTP\nrequire-mppe-128\n")
                                << u"vpn"_s << u"pptp vpn.example.com --nolaunchpppd"_s;
        // A pty makes the entry a tunnel whose command is the device name, even after a tty.
        QTest::newRow("tunnel beats a tty")
            << QByteArray("/dev/ttyS0\npty 'ssh -t host pppd notty'\n") << u"vpn"_s << u"ssh -t host pppd notty"_s;
        // Backslash escapes inside quotes are undone.
        QTest::newRow("escapes") << QByteArray("pty \"sh -c \\\"echo\\\" x\"\n") << u"vpn"_s << u"sh -c \"echo\" x"_s;
        // Option names match case-sensitively, so PTY is no pty and the tty after it is the
        // device.
        QTest::newRow("upper case PTY is no option") << QByteArray("PTY /dev/ttyS3\n") << u"modem"_s << u"/dev/ttyS3"_s;

        // PPPoE, as an ADSL line is dialled on Linux: a dial-up entry over its Ethernet interface.
        QTest::newRow("pppoeconf's dsl-provider")
            << QByteArray("# Minimalistic default options file for DSL/PPPoE connections\n\nnoipdefault\n"
                          "defaultroute\nreplacedefaultroute\nhide-password\n#lcp-echo-interval 30\n"
                          "#lcp-echo-failure 4\nnoauth\npersist\n#persist\n#demand\nmaxfail 0\n"
                          "plugin rp-pppoe.so enp3s0\nuser \"alice@t-online.de\"\nusepeerdns\n")
            << u"pppoe"_s << u"enp3s0"_s;
        // A plugin given by path counts, and nic- names the interface; pppoe-service's quoted eth0
        // is a value, not the interface.
        QTest::newRow("plugin by path, nic- interface")
            << QByteArray("plugin /usr/lib/pppd/2.5.0/pppoe.so\nnic-eth1\npppoe-service \"eth0\"\n"
                          "noipdefault\ndefaultroute\nuser provider\n")
            << u"pppoe"_s << u"eth1"_s;
        // Values of the plugin's options are passed over, even wan, which isInterface accepts;
        // nic-enp3s0 names the interface.
        QTest::newRow("plugin's own options are no interface")
            << QByteArray("plugin rp-pppoe.so\nrp_pppoe_service wan\nrp_pppoe_ac eth0\nnic-enp3s0\n") << u"pppoe"_s
            << u"enp3s0"_s;
        // An interface the machine lacks still makes a pppoe entry, with no device.
        QTest::newRow("plugin on an interface not here")
            << QByteArray("plugin rp-pppoe.so usb0\nnoauth\n") << u"pppoe"_s << QString();
        // A pty running pppoe is PPPoE, not a tunnel, and -I names its interface.
        QTest::newRow("rp-pppoe's pty peer")
            << QByteArray("# Configuration file for PPP, using PPP over Ethernet\n"
                          "pty \"/usr/sbin/pppoe -I eth1 -T 80 -m 1452\"\nnoipdefault\nusepeerdns\n"
                          "defaultroute\nhide-password\nlcp-echo-interval 20\nlcp-echo-failure 3\n"
                          "connect /bin/true\nnoauth\npersist\nmtu 1492\nnoaccomp\ndefault-asyncmap\n"
                          "user \"myusername@myisp.net\"\n")
            << u"pppoe"_s << u"eth1"_s;
        // Without -I, eth0 is taken.
        QTest::newRow("pppoe's default interface") << QByteArray("pty 'pppoe -T 80'\n") << u"pppoe"_s << u"eth0"_s;
        QTest::newRow("pppoe, joined -I") << QByteArray("pty \"pppoe -Ienp3s0 -U\"\n") << u"pppoe"_s << u"enp3s0"_s;
        // Only a PPPoE plugin changes the type, so this entry stays a modem on its tty.
        QTest::newRow("other plugins are no PPPoE")
            << QByteArray("plugin radius.so\n/dev/ttyS0\n") << u"modem"_s << u"/dev/ttyS0"_s;
    }
    void pppdOptions() {
        QFETCH(QByteArray, options);
        // The interfaces of the machine the entries are read on.
        const auto isInterface = [](QByteArrayView name) {
            // wan is here so that the plugin-options row shows that option values are not taken
            // for interfaces.
            return name == "eth0" || name == "eth1" || name == "enp3s0" || name == "wan";
        };
        const PppdPhonebook::EntryProperties properties = PppdPhonebook::parseOptions(options, isInterface);
        QTEST(properties.deviceType, "deviceType");
        QTEST(properties.deviceName, "deviceName");
    }

    // The peers folder as a phonebook: every file an entry in name order, folders and
    // hidden files left out, an entry that cannot be read still listed.
    void phonebook() {
        kv::test::SysRootFixture root;
        const PppdPhonebook phonebook;
        // Without pppd the phonebook is not usable, yet listing its names succeeds with none.
        QVERIFY(!phonebook.isAvailable());
        QVERIFY(phonebook.entryNames().ok());
        QVERIFY(phonebook.entryNames()->isEmpty());

        root.write(u"/usr/sbin/pppd"_s, "#!/bin/sh\n");
        // An executable pppd is what makes it usable.
        QVERIFY(QFile::setPermissions(root.path(u"/usr/sbin/pppd"_s),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(phonebook.isAvailable());

        writePeer(root, u"provider"_s, "/dev/ttyS0 115200\nconnect \"/usr/sbin/chat -f /etc/chatscripts/p\"\n");
        writePeer(root, u"Office VPN"_s, "pty \"pptp vpn.example.com --nolaunchpppd\"\n");
        writePeer(root, u"dsl-provider"_s, "plugin rp-pppoe.so enp3s0\nuser alice\n");
        // The plugin's interface must exist under the private root for dsl-provider to get a
        // device.
        root.mkdir(u"/sys/class/net/enp3s0"_s);
        writePeer(root, u".provider.swp"_s, "/dev/ttyS9\n");
        root.mkdir(u"/etc/ppp/peers/archive"_s);
        root.symlink(root.path(u"/etc/ppp/gone"_s), u"/etc/ppp/peers/broken"_s);

        const kv::Result<QStringList> names = phonebook.entryNames();
        QVERIFY(names.ok());
        // Name order is by character code, so the capital O of Office VPN sorts before the
        // lower-case names.
        QCOMPARE(*names, (QStringList{u"Office VPN"_s, u"broken"_s, u"dsl-provider"_s, u"provider"_s}));

        const auto provider = phonebook.entryProperties(u"provider"_s);
        QVERIFY(provider.ok());
        QCOMPARE(provider->deviceType, u"modem"_s);
        QCOMPARE(provider->deviceName, u"/dev/ttyS0"_s);
        QCOMPARE(phonebook.entryProperties(u"Office VPN"_s)->deviceType, u"vpn"_s);
        // The plugin's interface is one of the machine's, as the private root shows them.
        const auto dsl = phonebook.entryProperties(u"dsl-provider"_s);
        QVERIFY(dsl.ok());
        QCOMPARE(dsl->deviceType, u"pppoe"_s);
        QCOMPARE(dsl->deviceName, u"enp3s0"_s);
        QVERIFY(!phonebook.entryProperties(u"broken"_s).ok());
        // Names are entry names, never paths.
        root.write(u"/etc/ppp/outside"_s, "/dev/ttyS5\n");
        // A name that climbs out of the peers folder is refused, although that file exists.
        QVERIFY(!phonebook.entryProperties(u"../outside"_s).ok());
        // A folder is refused as an entry too.
        QVERIFY(!phonebook.entryProperties(u"archive"_s).ok());
    }
};

// Runs without widgets, which none of these cases needs.
QTEST_GUILESS_MAIN(TestConnectionSources)
#include "tst_connectionsources.moc"
