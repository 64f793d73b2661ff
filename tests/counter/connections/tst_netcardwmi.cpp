/*
 * Tests NetcardWmi, which turns an adapter inventory into keyed lists of "Name=value" lines.
 * GetNetworkAdapters gives one entry per adapter, keyed by its Index. GetAdapterConfigurations
 * gives one entry per configuration whose Index matches an adapter: that adapter's lines, then the
 * configuration's own, then a tail chosen by the version class. Each data-driven test builds a
 * FakePlatform with fixture adapters and configurations, lets a Scene lambda alter it (set values,
 * make properties fail, write registry values), then runs the reader and compares the lines. Most
 * expected lists are derived from the two baseline lists below by without and upTo, so a change in
 * the reader's order or formatting must be mirrored in those baselines.
 */
#include "counter_app/core/connections/NetcardWmi.h"
#include "platform/fake/FakeAdapterInventory.h"
#include "platform/fake/FakePlatform.h"
#include "platform/registry/Registry.h"
#include "tests/counter/doubles/AdapterFixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kv::KeyedList;
using kv::NetcardWmi;
using kv::platform::AdapterInstance;
using kv::platform::AdapterValue;
using namespace kv::test;

namespace {
// Registry key under HKLM where the class 6 rows write the Name value; the GUID before Connection
// is the same SettingID the configuration fixture reports in expectedConfigurationLines.
const QString connectionKey = u"System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\"_s
                              u"{6F1D2C3B-0000-4000-8000-00000000000A}\\Connection"_s;

// The lines the reader writes for ethernetAdapter(7, "LAN-Verbindung", "Intel(R) PRO/1000 MT").
QStringList expectedAdapterLines() {
    // These are in the order the reader emits them, here case-insensitively alphabetical by name;
    // a null value prints as nothing after '=' and booleans print as True or False.
    return {
        u"AdapterType=Ethernet 802.3"_s,
        u"AdapterTypeID=0"_s,
        u"AutoSense="_s,
        u"Availability=3"_s,
        u"Caption=[7] Intel(R) PRO/1000 MT"_s,
        u"ConfigManagerErrorCode=0"_s,
        u"ConfigManagerUserConfig=False"_s,
        u"CreationClassName=Win32_NetworkAdapter"_s,
        u"Description=Intel(R) PRO/1000 MT"_s,
        u"DeviceID=7"_s,
        u"ErrorCleared="_s,
        u"ErrorDescription="_s,
        u"Index=7"_s,
        u"InstallDate="_s,
        u"Installed=True"_s,
        u"LastErrorCode="_s,
        u"MACAddress=00:1A:2B:3C:4D:5E"_s,
        u"Manufacturer=Intel Corporation"_s,
        u"MaxNumberControlled=0"_s,
        u"MaxSpeed="_s,
        u"Name=Intel(R) PRO/1000 MT"_s,
        u"NetConnectionID=LAN-Verbindung"_s,
        u"NetConnectionStatus=2"_s,
        u"PermanentAddress="_s,
        u"PNPDeviceID=PCI\\VEN_8086&DEV_100E"_s,
        u"PowerManagementSupported=False"_s,
        u"ProductName=Intel(R) PRO/1000 MT"_s,
        u"ServiceName=E1000"_s,
        u"Speed=1000000000"_s,
        u"Status="_s,
        u"StatusInfo="_s,
        u"SystemCreationClassName=Win32_ComputerSystem"_s,
        u"SystemName=WORKSTATION"_s,
        u"TimeOfLastReset=20240102080000.000000+060"_s,
    };
}

// Returns a copy without every line starting with prefix; callers pass the name plus '=', so a
// name that begins another name, such as AdapterType and AdapterTypeID, removes only its own line.
QStringList without(QStringList lines, const QString& prefix) {
    lines.removeIf([&](const QString& line) { return line.startsWith(prefix); });
    return lines;
}

// Returns the lines before the first one starting with prefix, which models a failure that ends
// the lines at that property; with no match all lines come back. Example:
// upTo(expectedAdapterLines(), "Caption=") gives four lines, AdapterType to Availability.
QStringList upTo(const QStringList& lines, const QString& prefix) {
    QStringList head;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            break;
        head.append(line);
    }
    return head;
}

// The configuration lines after the copied adapter lines, on a class without version lines.
QStringList expectedConfigurationLines() {
    // Arrays are numbered from 0, and MACAddress appears again here even though the adapter lines
    // already hold it.
    return {u"IPAddress0=192.168.1.20"_s,
            u"DefaultIPGateway0=192.168.1.1"_s,
            u"IPSubnet0=255.255.255.0"_s,
            u"DHCPEnabled=True"_s,
            u"SettingID={6F1D2C3B-0000-4000-8000-00000000000A}"_s,
            u"AdapterDescription=Intel(R) PRO/1000 MT"_s,
            u"MACAddress=00:1A:2B:3C:4D:5E"_s,
            u"IPEnabled=True"_s};
}

using Scene = std::function<void(kv::fake::FakePlatform&)>;
} // namespace

// Each X_data slot adds rows and its matching slot runs once per row, reading the columns with
// QFETCH by the same names and types; a default-constructed Scene means the fixture is left
// unchanged.
class TestNetcardWmi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every value type, the array rule and the three guarded properties, over one adapter.
    void adapterLines_data() {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QStringList>("expected");

        // Baseline row: no scene, so the lines are exactly the fixture's.
        QTest::newRow("every property") << Scene() << expectedAdapterLines();
        // The sign is kept: LastErrorCode goes from an empty value to -31.
        QTest::newRow("negative integer") << Scene([](auto& p) {
            p.adapterInventory().adapters[0].set(u"LastErrorCode"_s, AdapterValue::integer(-31));
        }) << QStringList(expectedAdapterLines()).replaceInStrings(u"LastErrorCode="_s, u"LastErrorCode=-31"_s);

        // The three indexed lines take the place of NetworkAddresses, just before
        // PermanentAddress; inserting at the same position in reverse order leaves them ascending
        // 0, 1, 2.
        QStringList threeAddresses = expectedAdapterLines();
        const qsizetype at = threeAddresses.indexOf(u"PermanentAddress="_s);
        threeAddresses.insert(at, u"NetworkAddresses2=10.0.0.3"_s);
        threeAddresses.insert(at, u"NetworkAddresses1=10.0.0.2"_s);
        threeAddresses.insert(at, u"NetworkAddresses0=10.0.0.1"_s);
        QTest::newRow("array bounds 0 to 2") << Scene([](auto& p) {
            p.adapterInventory().adapters[0].set(
                u"NetworkAddresses"_s, AdapterValue::textArray({u"10.0.0.1"_s, u"10.0.0.2"_s, u"10.0.0.3"_s}));
        }) << threeAddresses;
        // An empty array writes no line at all, so the baseline is unchanged.
        QTest::newRow("empty array") << Scene([](auto& p) {
            p.adapterInventory().adapters[0].set(u"PowerManagementCapabilities"_s, AdapterValue::textArray({}));
        }) << expectedAdapterLines();

        // A failure ends the adapter's lines, except for the three with a guard of their own.
        QTest::newRow("AdapterType fails")
            << Scene([](auto& p) { p.adapterInventory().adapters[0].setFailing(u"AdapterType"_s, u"read error"_s); })
            << QStringList();
        // A guarded failure drops only its own line; for example, a failing NetConnectionID
        // removes NetConnectionID=LAN-Verbindung and all 33 other lines stay.
        for (const QString& guarded : {u"AdapterTypeID"_s, u"NetConnectionID"_s, u"NetConnectionStatus"_s}) {
            QTest::newRow(qPrintable(guarded + u" fails"_s))
                << Scene([guarded](auto& p) { p.adapterInventory().adapters[0].setFailing(guarded, u"read error"_s); })
                << without(expectedAdapterLines(), guarded + u'=');
        }
        // A failing Caption keeps the four lines before it and drops Caption and everything after.
        QTest::newRow("Caption fails") << Scene([](auto& p) {
            p.adapterInventory().adapters[0].setFailing(u"Caption"_s, u"read error"_s);
        }) << upTo(expectedAdapterLines(), u"Caption="_s);
        // A value of the wrong shape acts like a failure: an array for the scalar Description ends
        // the lines before Description=.
        QTest::newRow("array where one value belongs") << Scene([](auto& p) {
            p.adapterInventory().adapters[0].set(u"Description"_s, AdapterValue::textArray({u"a"_s}));
        }) << upTo(expectedAdapterLines(), u"Description="_s);
        // A failing array ends the lines where its indexed lines would go, so the output stops
        // before PermanentAddress= with no NetworkAddresses line.
        QTest::newRow("array property fails") << Scene([](auto& p) {
            p.adapterInventory().adapters[0].setFailing(u"NetworkAddresses"_s, u"read error"_s);
        }) << upTo(expectedAdapterLines(), u"PermanentAddress="_s);
        // Rebuilds the adapter with only four properties; the first absent one, Availability, ends
        // the lines after three. Index is copied, so the key is still 7.
        QTest::newRow("property missing") << Scene([](auto& p) {
            AdapterInstance& a = p.adapterInventory().adapters[0];
            AdapterInstance copy;
            for (const char* name : {"Index", "AdapterType", "AdapterTypeID", "AutoSense"})
                copy.set(QString::fromLatin1(name), *a.property(QString::fromLatin1(name)));
            a = copy;
        }) << expectedAdapterLines().mid(0, 3);
    }
    void adapterLines() {
        QFETCH(Scene, scene);
        QFETCH(QStringList, expected);
        kv::fake::FakePlatform platform;
        // Every row starts from one adapter with Index 7, and each scene edits adapters[0].
        platform.adapterInventory().adapters = {ethernetAdapter(7, "LAN-Verbindung", "Intel(R) PRO/1000 MT")};
        if (scene)
            scene(platform);

        const kv::Result<KeyedList> adapters =
            NetcardWmi(platform.platform(), kv::WindowsVersionClass::WindowsXP).GetNetworkAdapters();
        QVERIFY(adapters.ok());
        QCOMPARE(adapters->size(), 1);
        // The key is the Index even when the lines are empty, as in the AdapterType row.
        QCOMPARE(adapters->at(0).key, u"7"_s);
        QCOMPARE(adapters->at(0).lines, expected);
    }

    // An adapter whose index is null or unreadable is not listed at all; the rest are, in
    // the order of the inventory.
    void adapterIndex() {
        // Indices 12, 3, 5 and 9: the second gets a null Index and the fourth a failing one, so
        // only 12 and 5 are listed, in inventory order rather than sorted.
        kv::fake::FakePlatform platform;
        auto& adapters = platform.adapterInventory().adapters;
        adapters = {ethernetAdapter(12, "A", "a"), ethernetAdapter(3, "B", "b"), ethernetAdapter(5, "C", "c")};
        adapters[1].set(u"Index"_s, AdapterValue());
        adapters.append(ethernetAdapter(9, "D", "d"));
        adapters[3].setFailing(u"Index"_s, u"gone"_s);

        const kv::Result<KeyedList> list =
            NetcardWmi(platform.platform(), kv::WindowsVersionClass::WindowsXP).GetNetworkAdapters();
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0).key, u"12"_s);
        QCOMPARE(list->at(1).key, u"5"_s);
    }

    // The lines a configuration ends with, by the version class: none on most, the
    // connection name and adapter type again on XP and Vista, the connection name from the
    // registry on Windows 2000.
    void versionLines_data() {
        QTest::addColumn<int>("windowsClass");
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<QString>("connectionName"); // what a lookup of NetConnectionID gives

        // none leaves the fixture as it is; classes 0, 1, 4 and 9 end with no extra lines.
        const Scene none;
        const QStringList repeated{u"NetConnectionID=LAN-Verbindung"_s, u"AdapterType=Ethernet 802.3"_s};
        for (int windowsClass : {0, 1, 4, 9})
            QTest::newRow(qPrintable(u"class %1"_s.arg(windowsClass)))
                << windowsClass << none << QStringList() << u"LAN-Verbindung"_s;
        // Classes 7 and 8 repeat the adapter's NetConnectionID and AdapterType lines at the end.
        QTest::newRow("class 7") << 7 << none << repeated << u"LAN-Verbindung"_s;
        QTest::newRow("class 8") << 8 << none << repeated << u"LAN-Verbindung"_s;

        // Builds a scene that creates connectionKey and writes Name with the given value, so the
        // string row and the DWORD row share one writer.
        const auto registryName = [](const kv::platform::RegistryValue& value) {
            return Scene([value](kv::fake::FakePlatform& p) {
                kv::platform::Registry registry(p.platform(), kv::platform::Hive::LocalMachine);
                QVERIFY(registry.openKey(connectionKey, true).ok());
                QVERIFY(registry.writeValue(u"Name"_s, value).ok());
            });
        };
        // Wraps another scene after nulling the adapter's NetConnectionID, so the copied adapter
        // line becomes NetConnectionID= and any name must come from the tail.
        const auto noAdapterName = [](const Scene& more) {
            return Scene([more](kv::fake::FakePlatform& p) {
                p.adapterInventory().adapters[0].set(u"NetConnectionID"_s, AdapterValue());
                if (more)
                    more(p);
            });
        };
        // These are the class 6 tails: the registry name when it is found, otherwise an empty
        // NetConnectionID; AdapterType is repeated in both.
        const QStringList fromRegistry{u"NetConnectionID=Local Area Connection 2"_s, u"AdapterType=Ethernet 802.3"_s};
        const QStringList emptyName{u"NetConnectionID="_s, u"AdapterType=Ethernet 802.3"_s};
        // The copied adapter line comes first, so it answers the lookup.
        QTest::newRow("class 6, adapter has a name")
            << 6 << registryName(kv::platform::RegistryValue::fromString(u"Local Area Connection 2"_s)) << fromRegistry
            << u"LAN-Verbindung"_s;
        // The first NetConnectionID line is now empty, so the lookup gives an empty value even
        // though the tail holds the registry name.
        QTest::newRow("class 6, name from the registry")
            << 6 << noAdapterName(registryName(kv::platform::RegistryValue::fromString(u"Local Area Connection 2"_s)))
            << fromRegistry << QString();
        // With no key at all, the tail still has its NetConnectionID line, with an empty value.
        QTest::newRow("class 6, key missing") << 6 << noAdapterName(none) << emptyName << QString();
        // The key exists but holds only PnpInstanceID, so there is no Name to read.
        QTest::newRow("class 6, value Name missing") << 6 << noAdapterName([](kv::fake::FakePlatform& p) {
            kv::platform::Registry registry(p.platform(), kv::platform::Hive::LocalMachine);
            QVERIFY(registry.openKey(connectionKey, true).ok());
            QVERIFY(registry.writeString(u"PnpInstanceID"_s, u"PCI\\VEN_8086"_s).ok());
        }) << emptyName << QString();
        // A DWORD Name is not taken as the connection name.
        QTest::newRow("class 6, Name not a string")
            << 6 << noAdapterName(registryName(kv::platform::RegistryValue::fromDWord(5))) << emptyName << QString();
        // This SettingID climbs out with parent steps; although System\\Elsewhere\\Connection
        // holds a Name, the tail stays empty.
        QTest::newRow("class 6, setting id leaves its key") << 6 << noAdapterName([](kv::fake::FakePlatform& p) {
            kv::platform::Registry registry(p.platform(), kv::platform::Hive::LocalMachine);
            QVERIFY(registry.openKey(u"System\\Elsewhere\\Connection"_s, true).ok());
            QVERIFY(registry.writeString(u"Name"_s, u"Elsewhere"_s).ok());
            p.adapterInventory().configurations[0].set(u"SettingID"_s,
                                                       AdapterValue::text(u"..\\..\\..\\..\\..\\Elsewhere"_s));
        }) << emptyName << QString();
    }
    void versionLines() {
        QFETCH(int, windowsClass);
        QFETCH(Scene, scene);
        QFETCH(QStringList, tail);
        QFETCH(QString, connectionName);
        kv::fake::FakePlatform platform;
        platform.adapterInventory().adapters = {ethernetAdapter(7, "LAN-Verbindung", "Intel(R) PRO/1000 MT")};
        // The adapter and the configuration both have Index 7, so the configuration joins to that
        // adapter.
        platform.adapterInventory().configurations = {configuration(7, "Intel(R) PRO/1000 MT", {u"192.168.1.20"_s})};
        if (scene)
            scene(platform);

        const kv::Result<KeyedList> list =
            NetcardWmi(platform.platform(), kv::WindowsVersionClass::fromNumber(windowsClass))
                .GetAdapterConfigurations();
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 1);
        const QStringList& lines = list->at(0).lines;
        // Only the tail is compared line by line; for an empty tail, mid(size) is an empty list.
        QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
        // The count is 34 adapter lines plus 8 configuration lines plus 0 or 2 tail lines, so the
        // reader may insert nothing else.
        QCOMPARE(lines.size(), expectedAdapterLines().size() + expectedConfigurationLines().size() + tail.size());
        // The lookup ignores case and takes the first match, which is the copied adapter line and
        // not the tail.
        QCOMPARE(KeyedList::value(lines, u"netconnectionid"), connectionName);
        // AdapterType is the very first adapter line, so it answers whatever the tail holds.
        QCOMPARE(KeyedList::value(lines, u"AdapterType"), u"Ethernet 802.3"_s);
    }

    // The configuration's own lines and how failures inside one configuration end them.
    void configurationLines_data() {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QStringList>("expected"); // after the copied adapter lines, class 9

        QTest::newRow("complete") << Scene() << expectedConfigurationLines();
        // Null IPAddress and IPSubnet write no indexed lines, and a false IPEnabled prints False.
        QTest::newRow("no address") << Scene([](auto& p) {
            auto& c = p.adapterInventory().configurations[0];
            c.set(u"IPAddress"_s, AdapterValue());
            c.set(u"IPSubnet"_s, AdapterValue());
            c.set(u"IPEnabled"_s, AdapterValue::boolean(false));
        })
                                    << QStringList{u"DefaultIPGateway0=192.168.1.1"_s,
                                                   u"DHCPEnabled=True"_s,
                                                   u"SettingID={6F1D2C3B-0000-4000-8000-00000000000A}"_s,
                                                   u"AdapterDescription=Intel(R) PRO/1000 MT"_s,
                                                   u"MACAddress=00:1A:2B:3C:4D:5E"_s,
                                                   u"IPEnabled=False"_s};
        // The three addresses are numbered 0 to 2; an empty gateway array and a null subnet both
        // write nothing.
        QTest::newRow("three addresses") << Scene([](auto& p) {
            auto& c = p.adapterInventory().configurations[0];
            c.set(u"IPAddress"_s, AdapterValue::textArray({u"192.168.1.20"_s, u"10.1.1.1"_s, u"fe80::1"_s}));
            c.set(u"DefaultIPGateway"_s, AdapterValue::textArray({}));
            c.set(u"IPSubnet"_s, AdapterValue());
            c.set(u"DHCPEnabled"_s, AdapterValue::boolean(false));
        })
                                         << QStringList{u"IPAddress0=192.168.1.20"_s,
                                                        u"IPAddress1=10.1.1.1"_s,
                                                        u"IPAddress2=fe80::1"_s,
                                                        u"DHCPEnabled=False"_s,
                                                        u"SettingID={6F1D2C3B-0000-4000-8000-00000000000A}"_s,
                                                        u"AdapterDescription=Intel(R) PRO/1000 MT"_s,
                                                        u"MACAddress=00:1A:2B:3C:4D:5E"_s,
                                                        u"IPEnabled=True"_s};
        // A failing DefaultIPGateway ends the configuration after IPAddress0, the only line before
        // it.
        QTest::newRow("gateways fail") << Scene([](auto& p) {
            p.adapterInventory().configurations[0].setFailing(u"DefaultIPGateway"_s, u"x"_s);
        }) << expectedConfigurationLines().mid(0, 1);
        // A failing SettingID keeps the four address, gateway, subnet and DHCP lines.
        QTest::newRow("SettingID fails") << Scene([](auto& p) {
            p.adapterInventory().configurations[0].setFailing(u"SettingID"_s, u"x"_s);
        }) << expectedConfigurationLines().mid(0, 4);
        // The address and the IP switch share one guard.
        QTest::newRow("MACAddress fails")
            << Scene([](auto& p) { p.adapterInventory().configurations[0].setFailing(u"MACAddress"_s, u"x"_s); })
            << expectedConfigurationLines().mid(0, 6);
        // Here only IPEnabled goes (7 of 8 lines), whereas the MACAddress row above loses
        // MACAddress and IPEnabled together.
        QTest::newRow("IPEnabled fails") << Scene([](auto& p) {
            p.adapterInventory().configurations[0].setFailing(u"IPEnabled"_s, u"x"_s);
        }) << expectedConfigurationLines().mid(0, 7);
    }
    void configurationLines() {
        QFETCH(Scene, scene);
        QFETCH(QStringList, expected);
        kv::fake::FakePlatform platform;
        platform.adapterInventory().adapters = {ethernetAdapter(7, "LAN-Verbindung", "Intel(R) PRO/1000 MT")};
        platform.adapterInventory().configurations = {configuration(7, "Intel(R) PRO/1000 MT", {u"192.168.1.20"_s})};
        if (scene)
            scene(platform);

        // No tail is expected for this class, so the entry is exactly the adapter lines followed
        // by the configuration lines.
        const kv::Result<KeyedList> list =
            NetcardWmi(platform.platform(), kv::WindowsVersionClass::Other).GetAdapterConfigurations();
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 1);
        QCOMPARE(list->at(0).key, u"7"_s);
        QCOMPARE(list->at(0).lines, expectedAdapterLines() + expected);
    }

    // Configurations find their adapter by index; those without one are left out, and an
    // adapter without lines gives a configuration that starts with none.
    void configurationJoin_data() {
        QTest::addColumn<int>("windowsClass");
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");

        // Both empty cases give an ok, empty list rather than an error.
        QTest::newRow("empty inventory") << 8 << Scene([](auto& p) {
            p.adapterInventory().adapters.clear();
            p.adapterInventory().configurations.clear();
        }) << QStringList() << QString() << QString();
        QTest::newRow("no adapters") << 8 << Scene([](auto& p) { p.adapterInventory().adapters.clear(); })
                                     << QStringList() << QString() << QString();
        // Configuration 99 has no adapter and is left out; the others keep configuration order 7
        // then 2, not adapter order 2 then 7.
        QTest::newRow("configuration without its adapter") << 8 << Scene([](auto& p) {
            p.adapterInventory().configurations.append(configuration(99, "Orphan", {u"10.9.9.9"_s}));
        }) << QStringList{u"7"_s, u"2"_s} << u"AdapterType=Ethernet 802.3"_s
                                                           << u"AdapterType=Ethernet 802.3"_s;
        // Configuration 7 loses its Index and is dropped, leaving only 2.
        QTest::newRow("configuration with a null index")
            << 8 << Scene([](auto& p) { p.adapterInventory().configurations[0].set(u"Index"_s, AdapterValue()); })
            << QStringList{u"2"_s} << u"AdapterType=Ethernet 802.3"_s << u"AdapterType=Ethernet 802.3"_s;
        // adapters[1] has Index 7; its failing AdapterType leaves no adapter lines, so
        // configuration 7 starts at IPAddress0, and on classes 6 to 8 the repeated AdapterType
        // line is empty.
        for (int windowsClass : {6, 7, 8}) {
            QTest::newRow(qPrintable(u"AdapterType fails, class %1"_s.arg(windowsClass)))
                << windowsClass
                << Scene([](auto& p) { p.adapterInventory().adapters[1].setFailing(u"AdapterType"_s, u"x"_s); })
                << QStringList{u"7"_s, u"2"_s} << u"IPAddress0=192.168.1.20"_s << u"AdapterType="_s;
        }
        // Class 9 has no tail, so the last line is the configuration's own IPEnabled.
        QTest::newRow("AdapterType fails, class 9")
            << 9 << Scene([](auto& p) { p.adapterInventory().adapters[1].setFailing(u"AdapterType"_s, u"x"_s); })
            << QStringList{u"7"_s, u"2"_s} << u"IPAddress0=192.168.1.20"_s << u"IPEnabled=True"_s;
    }
    void configurationJoin() {
        QFETCH(int, windowsClass);
        QFETCH(Scene, scene);
        QFETCH(QStringList, keys);
        QFETCH(QString, firstLine);
        QFETCH(QString, lastLine);
        kv::fake::FakePlatform platform;
        platform.adapterInventory().adapters = {ethernetAdapter(2, "Wi-Fi", "Wireless"),
                                                ethernetAdapter(7, "LAN-Verbindung", "Intel(R) PRO/1000 MT")};
        platform.adapterInventory().configurations = {configuration(7, "Intel(R) PRO/1000 MT", {u"192.168.1.20"_s}),
                                                      configuration(2, "Wireless", {u"10.0.0.5"_s})};
        // The scene is called without a check, so every row of this test must supply one.
        scene(platform);

        const kv::Result<KeyedList> list =
            NetcardWmi(platform.platform(), kv::WindowsVersionClass::fromNumber(windowsClass))
                .GetAdapterConfigurations();
        QVERIFY(list.ok());
        QStringList listed;
        for (const KeyedList::Entry& entry : *list)
            listed.append(entry.key);
        QCOMPARE(listed, keys);
        // first() and last() need at least one line, so they are only checked when an entry is
        // listed.
        if (!keys.isEmpty()) {
            QCOMPARE(list->at(0).lines.first(), firstLine);
            QCOMPARE(list->at(0).lines.last(), lastLine);
        }
    }

    // A query that cannot run is the one error either operation reports, with the message
    // of the inventory.
    void queryFailures_data() {
        QTest::addColumn<bool>("adapterQueryFails");
        QTest::addColumn<bool>("configurationQueryFails");
        QTest::addColumn<bool>("adaptersOk");

        // A failing adapter query breaks both operations; a failing configuration query breaks
        // only GetAdapterConfigurations.
        QTest::newRow("adapter query") << true << false << false;
        QTest::newRow("configuration query") << false << true << true;
    }
    void queryFailures() {
        QFETCH(bool, adapterQueryFails);
        QFETCH(bool, configurationQueryFails);
        QFETCH(bool, adaptersOk);
        kv::fake::FakePlatform platform;
        auto& inventory = platform.adapterInventory();
        inventory.adapters = {ethernetAdapter(7, "LAN-Verbindung", "Intel(R) PRO/1000 MT")};
        inventory.configurations = {configuration(7, "Intel(R) PRO/1000 MT", {u"192.168.1.20"_s})};
        inventory.adapterQueryFails = adapterQueryFails;
        inventory.configurationQueryFails = configurationQueryFails;
        inventory.failureMessage = u"The service cannot be reached"_s;
        const NetcardWmi reader(platform.platform(), kv::WindowsVersionClass::Version60);

        QCOMPARE(reader.GetNetworkAdapters().ok(), adaptersOk);
        const kv::Result<KeyedList> configurations = reader.GetAdapterConfigurations();
        // Either failing query makes GetAdapterConfigurations fail, so it depends on the adapter
        // query as well as its own.
        QVERIFY(!configurations.ok());
        QCOMPARE(configurations.error().message, u"The service cannot be reached"_s);
    }

    void lookup_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");

        // The shared lines cover a duplicate name differing in case, a value containing '=', a
        // line without '=' and an empty value.
        const QStringList lines{u"Name=first"_s,  u"IPAddress0=1.2.3.4"_s, u"name=second"_s,
                                u"Formula=a=b"_s, u"NoEquals"_s,           u"Empty="_s};
        // NAME matches Name=first: names compare without regard to case, and the first match wins
        // over name=second.
        QTest::newRow("first of two") << lines << u"NAME"_s << u"first"_s;
        // The split is at the first '=', so the rest, a=b, is the value.
        QTest::newRow("value with =") << lines << u"Formula"_s << u"a=b"_s;
        QTest::newRow("no such line") << lines << u"IPAddress1"_s << QString();
        // A line with no '=' never matches, even with the exact name.
        QTest::newRow("line without =") << lines << u"NoEquals"_s << QString();
        // An empty value compares equal to an empty QString.
        QTest::newRow("empty value") << lines << u"Empty"_s << QString();
    }
    void lookup() {
        QFETCH(QStringList, lines);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(KeyedList::value(lines, name), value);
    }
};

// Runs every test slot without a GUI application; the moc include supplies the Q_OBJECT code for a
// class declared in this .cpp.
QTEST_GUILESS_MAIN(TestNetcardWmi)
#include "tst_netcardwmi.moc"
