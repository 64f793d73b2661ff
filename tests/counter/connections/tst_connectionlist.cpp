/*
 * Checks how ConnectionList builds its list of connections from a fake adapter inventory and
 * phonebook, and how the connection change picks, stores and confirms a new monitored connection.
 * Each case builds a ConnectionScene and fills its fakes, often through machine(). It then calls
 * GetConnectionsList and reads the entries back as Name|Device|IP|Kind strings. The change cases
 * first drive the engine's timer through countingLan so that traffic has been counted. They then
 * compare the engine's settings, the dialogs asked and the journal of calls with what each row
 * expects. The label and change cases build the list before they act, since the rows they pick are
 * the listed entries.
 */
#include "platform/fake/FakeAdapterInventory.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePhonebook.h"
#include "platform/linux/PppdPhonebook.h"
#include "tests/counter/doubles/AdapterFixtures.h"
#include "tests/counter/doubles/ConnectionDoubles.h"
#include "tests/counter/doubles/SysRootFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kv::ConnectionChooser;
using kv::ConnectionList;
using kv::TConnectionEntry;
using kv::fake::FakePhonebook;
using kv::platform::AdapterValue;
using kv::platform::DialogButton;
using kv::platform::InterfaceRow;
using kv::test::ConnectionScene;
using Scene = std::function<void(ConnectionScene&)>;
using Row = ConnectionChooser::Row;

namespace {
// Name|Device|IP|Kind of every entry, in list order.
QStringList entries(const ConnectionList& list) {
    QStringList texts;
    // Kind comes out as its number: the expected strings below show 0 for LAN entries and 1 for
    // dial-up ones.
    for (const auto& entry : list.FConnectionEntries)
        texts.append(entry->Name + u'|' + entry->Device + u'|' + entry->IP + u'|' + QString::number(entry->Kind));
    return texts;
}

// Two cards with a connection each, a miniport without one, an adapter of no known type,
// and a phonebook with a modem, a tunnel and an entry that cannot be read.
void machine(ConnectionScene& s) {
    using namespace kv::test;
    auto& inventory = s.fake.adapterInventory();
    // The first adapter's name and description carry stray spaces and a tab; lanEntry shows both
    // trimmed.
    inventory.adapters = {ethernetAdapter(2, " LAN-Verbindung\t", "Intel(R) PRO/1000 MT "),
                          ethernetAdapter(3, "WLAN", "Wireless 8265"), ethernetAdapter(4, nullptr, "WAN Miniport (IP)"),
                          ethernetAdapter(5, "Unknown", "Virtual Thing")};
    // adapters[2] is the miniport: typed as WAN, it stays out of the LAN list although it has a
    // configuration.
    inventory.adapters[2].set(u"AdapterType"_s, text("Wide Area Network (WAN)"));
    // adapters[3], Virtual Thing, gets a null type, so it is left out even though its
    // configuration has an address.
    inventory.adapters[3].set(u"AdapterType"_s, AdapterValue());
    inventory.configurations = {configuration(2, "Intel(R) PRO/1000 MT ", {u"192.168.1.20"_s, u"fe80::2"_s}),
                                configuration(3, "Wireless 8265", {}), configuration(4, "WAN Miniport (IP)", {}),
                                configuration(5, "Virtual Thing", {u"10.0.0.9"_s})};
    // The true in Arcor's entry makes it the one that cannot be read, listed with no device;
    // Firma, a vpn, is not listed at all.
    s.fake.phonebook().entries = {{u"T-Online"_s, u"modem"_s, u"/dev/ttyS0"_s},
                                  {u"Firma"_s, u"vpn"_s, u"pptp vpn.example.com"_s},
                                  {u"Arcor"_s, u"modem"_s, u"/dev/ttyS1"_s, true}};
}

const QString lanEntry = u"LAN-Verbindung|Intel(R) PRO/1000 MT|192.168.1.20|0"_s;
const QString wlanEntry = u"WLAN|Wireless 8265||0"_s;
const QString modemEntry = u"T-Online|/dev/ttyS0||1"_s;
const QString unreadableEntry = u"Arcor|||1"_s;
// Each failed step's log line starts with its step's prefix, followed by the fake's message in
// failures_data.
const QString lanPrefix = u"[T_dm.GetConnectionsList : Get the LAN list] "_s;
const QString dialUpPrefix = u"[T_dm.GetConnectionsList : Get the VPN/DUN list] "_s;

// An operational Ethernet row; its description is what countingLan names as the monitored
// connection.
InterfaceRow interfaceRow(std::uint32_t index, const QString& description) {
    InterfaceRow row;
    row.index = index;
    row.type = InterfaceRow::EthernetCsmacd;
    row.operStatus = InterfaceRow::Operational;
    row.speed = 100000000;
    row.description = description;
    return row;
}

// The machine's interfaces, with the LAN card monitored, connected and carrying traffic.
void countingLan(ConnectionScene& s) {
    s.fake.interfaces().rows = {interfaceRow(2, u"Intel(R) PRO/1000 MT"_s), interfaceRow(3, u"Wireless 8265"_s)};
    s.engine.settings.FMonitorConnectionType = kv::MonitorSettings::Lan;
    s.engine.SetMonitorConnection(u"Intel(R) PRO/1000 MT"_s);
    // The first tick takes the counters as they stand, so the 5000 octets added before the second
    // tick are traffic the monitored connection has counted.
    s.engine.timerMainTimer();
    s.fake.interfaces().rows[0].inOctets += 5000;
    s.engine.timerMainTimer();
    QVERIFY(s.engine.IsConnected());
}

// The image tells a LAN row from a dial-up row; the change rows below store type 0 for the one and
// 1 for the other.
Row lanRow(const QString& caption, const QString& device) {
    return Row{caption, device, ConnectionChooser::imageLan};
}
Row dialUpRow(const QString& caption, const QString& device) {
    return Row{caption, device, ConnectionChooser::imageDialUp};
}
} // namespace

// Needed so a std::optional<Row> can be a QTest data column.
Q_DECLARE_METATYPE(std::optional<Row>)

class TestConnectionList final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // LAN entries first, dial-up after; a rebuild replaces what was there, and a mode
    // that is none of the three leaves the list empty.
    void modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("0: LAN") << 0 << QStringList{lanEntry, wlanEntry};
        QTest::newRow("1: dial-up") << 1 << QStringList{modemEntry, unreadableEntry};
        QTest::newRow("3: both") << 3 << QStringList{lanEntry, wlanEntry, modemEntry, unreadableEntry};
        // Any value other than 0, 1 and 3 counts as none, up to the top of quint8's range.
        for (int mode : {2, 4, 255})
            QTest::newRow(qPrintable(u"%1: none"_s.arg(mode))) << mode << QStringList();
    }
    void modes() {
        QFETCH(int, mode);
        ConnectionScene s;
        machine(s);
        // A full list is built first, so the second call shows that it replaces the entries and
        // that a mode of none empties them rather than keeping the old ones.
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        s.list.GetConnectionsList(static_cast<quint8>(mode));
        QTEST(entries(s.list), "expected");
        // With every source working, no mode logs anything.
        QVERIFY(s.log.lines.isEmpty());
    }

    void tunnelsLeftOut_data() {
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<bool>("offered");

        // vpn in any letter case is left out.
        for (const QString& vpn : {u"vpn"_s, u"VPN"_s, u"Vpn"_s, u"vPn"_s})
            QTest::newRow(qPrintable(vpn)) << vpn << false;
        // Only the whole word counts: a suffix, a leading space or an empty type is still offered.
        for (const QString& other : {u"modem"_s, u"isdn"_s, u"pppoe"_s, u"vpn2"_s, u" vpn"_s, QString()})
            QTest::newRow(qPrintable(u'"' + other + u'"')) << other << true;
    }
    void tunnelsLeftOut() {
        QFETCH(QString, deviceType);
        ConnectionScene s;
        s.fake.phonebook().entries = {{u"Entry"_s, deviceType, u"device"_s}};
        s.list.GetConnectionsList(ConnectionList::DialUpOnly);
        QTEST(s.list.FConnectionEntries.size() == 1, "offered");
    }

    // The peers of pppd as the phonebook: the modem is offered, the pty tunnel is not, and
    // an entry whose file cannot be read is offered with no device.
    void pppdPhonebook() {
        kv::test::SysRootFixture root;
        // The phonebook is usable only while an executable pppd exists under the private root, as
        // the removal below shows.
        root.write(u"/usr/sbin/pppd"_s, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(root.path(u"/usr/sbin/pppd"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        root.write(u"/etc/ppp/peers/provider"_s,
                   "/dev/ttyS0 115200\nconnect \"/usr/sbin/chat -f /etc/chatscripts/p\"\n");
        root.write(u"/etc/ppp/peers/office"_s, "pty \"pptp vpn.example.com --nolaunchpppd\"\nname alice\n");
        // A link to a missing file is the entry that cannot be read, listed as old-provider with
        // no device.
        root.symlink(root.path(u"/etc/ppp/provider.moved"_s), u"/etc/ppp/peers/old-provider"_s);

        kv::platform::Platform platform;
        platform.setPhonebook(std::make_unique<kv::platform::PppdPhonebook>());
        kv::test::RecordingLog log;
        ConnectionList list(platform, log, kv::OSVersionClass::Version6, kv::WindowsVersionClass::Version60);
        list.GetConnectionsList(ConnectionList::DialUpOnly);
        // Entries come in name order, and office, a pty tunnel, is left out.
        QCOMPARE(entries(list), (QStringList{u"old-provider|||1"_s, u"provider|/dev/ttyS0||1"_s}));
        QVERIFY(log.lines.isEmpty());

        // Without pppd nothing can be dialled: no entries, and nothing to log.
        QVERIFY(QFile::remove(root.path(u"/usr/sbin/pppd"_s)));
        list.GetConnectionsList(ConnectionList::DialUpOnly);
        QVERIFY(list.FConnectionEntries.empty());
        QVERIFY(log.lines.isEmpty());
    }

    // A failure ends its step with one log line and keeps what was listed before it; the
    // other step runs all the same. Nothing is logged for an unusable phonebook.
    void failures_data() {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("logged");

        // The LAN step ends with no entries, while the dial-up step still lists its two.
        QTest::newRow("adapter query fails")
            << Scene([](ConnectionScene& s) { s.fake.adapterInventory().adapterQueryFails = true; })
            << QStringList{modemEntry, unreadableEntry}
            << QStringList{lanPrefix + u"The inventory service is not running"_s};
        QTest::newRow("configuration query fails")
            << Scene([](ConnectionScene& s) { s.fake.adapterInventory().configurationQueryFails = true; })
            << QStringList{modemEntry, unreadableEntry}
            << QStringList{lanPrefix + u"The inventory service is not running"_s};
        // T-Online was listed before the throw at Firma and stays; Arcor, after Firma, is never
        // reached.
        QTest::newRow("phonebook breaks down")
            << Scene([](ConnectionScene& s) { s.fake.phonebook().throwsAt = u"Firma"_s; })
            << QStringList{lanEntry, wlanEntry, modemEntry}
            << QStringList{dialUpPrefix + u"The phonebook service stopped"_s};
        // T-Online is the first entry, so the dial-up step lists nothing and each step logs its
        // own line.
        QTest::newRow("both fail") << Scene([](ConnectionScene& s) {
            s.fake.adapterInventory().adapterQueryFails = true;
            s.fake.phonebook().throwsAt = u"T-Online"_s;
        }) << QStringList()
                                   << QStringList{lanPrefix + u"The inventory service is not running"_s,
                                                  dialUpPrefix + u"The phonebook service stopped"_s};
        // An unavailable phonebook and an unreadable list of names are both silent, leaving only
        // the LAN entries.
        QTest::newRow("no dial-up on this machine")
            << Scene([](ConnectionScene& s) { s.fake.phonebook().available = false; })
            << QStringList{lanEntry, wlanEntry} << QStringList();
        QTest::newRow("phonebook unreadable") << Scene([](ConnectionScene& s) { s.fake.phonebook().namesFail = true; })
                                              << QStringList{lanEntry, wlanEntry} << QStringList();
    }
    void failures() {
        QFETCH(Scene, scene);
        ConnectionScene s;
        machine(s);
        scene(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        QTEST(entries(s.list), "expected");
        QTEST(s.log.lines, "logged");
    }

    // The 95 family takes its adapters from the TCP/IP adapter list: only Ethernet cards
    // with an address, each named by its description; a fault skips one adapter silently.
    void windows95Family() {
        using namespace kv::test;
        // These version classes select the 95-family path that the rest of the case checks.
        ConnectionScene s(kv::OSVersionClass::Windows98, kv::WindowsVersionClass::Windows98);
        auto& inventory = s.fake.adapterInventory();
        inventory.adapters = {ethernetAdapter(1, nullptr, "3Com EtherLink III"),
                              ethernetAdapter(2, nullptr, "Dial-Up Adapter"),
                              ethernetAdapter(3, nullptr, "Waiting"),
                              ethernetAdapter(4, nullptr, "No address"),
                              ethernetAdapter(5, nullptr, "Broken"),
                              ethernetAdapter(6, nullptr, "NE2000 Compatible")};
        // The Dial-Up Adapter gets type identifier 3, which keeps it out although its
        // configuration has an address.
        inventory.adapters[1].set(u"AdapterTypeID"_s, AdapterValue::integer(3));
        inventory.configurations = {configuration(1, " 3Com EtherLink III ", {u"192.168.0.5"_s, u"192.168.0.6"_s}),
                                    configuration(2, "Dial-Up Adapter", {u"10.1.1.1"_s}),
                                    configuration(3, "Waiting", {u"0.0.0.0"_s}),
                                    configuration(4, "No address", {}),
                                    configuration(5, "Broken", {u"10.5.5.5"_s}),
                                    configuration(6, "  ", {u"10.6.6.6"_s})};
        // configurations[4] belongs to Broken, index 5.
        inventory.configurations[4].setFailing(u"Description"_s, u"x"_s);
        // With no phonebook, the list holds only what the 95-family LAN step yields.
        s.fake.phonebook().available = false;

        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        QCOMPARE(entries(s.list), QStringList{u"3Com EtherLink III|3Com EtherLink III|192.168.0.5|0"_s});
        QVERIFY(s.log.lines.isEmpty());
    }

    void showInterfaceName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");

        QTest::newRow("LAN by description") << u"Intel(R) PRO/1000 MT"_s << 0 << u"LAN-Verbindung"_s;
        // A description must match in letter case; a miss leaves the label's design text.
        QTest::newRow("LAN by description in another case") << u"intel(r) PRO/1000 mt"_s << 0 << u"(design text)"_s;
        QTest::newRow("LAN no longer listed") << u"Realtek PCIe GbE"_s << 0 << u"(design text)"_s;
        // The name is looked up among device descriptions, not connection names.
        QTest::newRow("LAN matched by connection name only") << u"WLAN"_s << 0 << u"(design text)"_s;
        // For dial-up, the stored name is shown even when no entry has it.
        QTest::newRow("dial-up as stored") << u"Not In The Phonebook"_s << 1 << u"Not In The Phonebook"_s;
        QTest::newRow("letters beyond A to Z") << u"GERÄT"_s << 0 << u"(design text)"_s;
        // Arcor's unreadable entry has an empty device, which must not pass for an empty name.
        QTest::newRow("nothing monitored") << QString() << 0 << u"(design text)"_s;
    }
    void showInterfaceName() {
        QFETCH(QString, name);
        QFETCH(int, type);
        ConnectionScene s;
        machine(s);
        // A description with a non-ASCII letter, for the GERÄT row above.
        s.fake.adapterInventory().adapters.append(kv::test::ethernetAdapter(8, "Gerät-LAN", "Gerät"));
        s.fake.adapterInventory().configurations.append(kv::test::configuration(8, "Gerät", {u"10.8.8.8"_s}));
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        s.list.ShowInterfaceName(name, type, s.label);
        QTEST(s.label.text, "label");
    }

    // The change of connection: what it stores, whether it asks, and whether the stored
    // blocks go. Before it, the LAN card is monitored and has counted traffic.
    void changeConnection_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<std::optional<Row>>("row");
        QTest::addColumn<int>("answer"); // queued DialogButton, None for no answer
        QTest::addColumn<QString>("monitored");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("journal");

        const QString intel = u"Intel(R) PRO/1000 MT"_s;
        // The journal of a change, in order: the running block is written and a new one started,
        // sums and displays follow, and the settings are saved last.
        const QStringList changed{u"WriteSessionBlock"_s, u"NewSessionBlock"_s, u"CalculateSums"_s, u"DisplaysOff"_s,
                                  u"SaveSettings"_s};
        const QStringList discarded{u"WriteSessionBlock"_s, u"NewSessionBlock"_s,   u"CalculateSums"_s,
                                    u"DisplaysOff"_s,       u"DeleteAllSessions"_s, u"SaveSettings"_s};
        const int none = int(DialogButton::None);
        const int yes = int(DialogButton::Yes);
        const int no = int(DialogButton::No);

        QTest::newRow("cancelled") << false << std::optional(lanRow(u"WLAN"_s, u"Wireless 8265"_s)) << none << intel
                                   << 0 << 0 << QStringList();
        QTest::newRow("OK without a row") << true << std::optional<Row>() << none << intel << 0 << 0 << QStringList();
        // Compared with the monitored name, the same device, or a caption equal to it, changes
        // nothing, even with Yes queued.
        QTest::newRow("same adapter") << true << std::optional(lanRow(u"LAN-Verbindung"_s, intel)) << yes << intel << 0
                                      << 0 << QStringList();
        QTest::newRow("same name as the caption")
            << true << std::optional(dialUpRow(intel, u"/dev/ttyS0"_s)) << yes << intel << 0 << 0 << QStringList();
        // Another adapter, whose name differs only in letter case.
        QTest::newRow("device in another case") << true << std::optional(lanRow(u"LAN 2"_s, u"INTEL(R) PRO/1000 MT"_s))
                                                << no << u"INTEL(R) PRO/1000 MT"_s << 0 << 1 << changed;
        // A dial-up choice stores the caption, not the device, and type 1; No keeps the stored
        // sessions.
        QTest::newRow("to dial-up, answer No") << true << std::optional(dialUpRow(u"T-Online"_s, u"/dev/ttyS0"_s)) << no
                                               << u"T-Online"_s << 1 << 1 << changed;
        // A LAN choice stores the device trimmed; Yes adds DeleteAllSessions before SaveSettings.
        QTest::newRow("to another LAN, answer Yes") << true << std::optional(lanRow(u"WLAN"_s, u" Wireless 8265 "_s))
                                                    << yes << u"Wireless 8265"_s << 0 << 1 << discarded;
        QTest::newRow("box closed counts as No") << true << std::optional(lanRow(u"WLAN"_s, u"Wireless 8265"_s)) << none
                                                 << u"Wireless 8265"_s << 0 << 1 << changed;
    }
    void changeConnection() {
        QFETCH(bool, ok);
        QFETCH(std::optional<Row>, row);
        QFETCH(int, answer);
        QFETCH(QStringList, journal);
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        countingLan(s);
        s.chooser.ok = ok;
        s.chooser.row = row;
        // For None no answer is queued, which is the box-closed row.
        if (answer != int(DialogButton::None))
            s.fake.dialogs().queueAnswer(DialogButton(answer));
        // Cleared so that the journal holds only the calls the change makes, not those of building
        // the list or counting.
        s.journal.entries.clear();
        const QString before = s.engine.monitorConnectionName();

        s.change.ChangeConnection();
        QCOMPARE(s.chooser.fills, 1);
        // The dialog opens on the connection monitored so far.
        QCOMPARE(s.chooser.preselected, std::optional<QString>(before));
        QCOMPARE(s.chooser.showings, 1);
        QTEST(s.engine.monitorConnectionName(), "monitored");
        QTEST(int(s.engine.settings.FMonitorConnectionType), "type");
        // Each row asks at most once.
        QTEST(int(s.fake.dialogs().requests().size()), "questions");
        for (const auto& request : s.fake.dialogs().requests()) {
            QCOMPARE(request.kind, kv::platform::DialogKind::Confirmation);
            QCOMPARE(request.buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
            // Yes deletes every stored session: Enter keeps them.
            QCOMPARE(request.defaultButton, DialogButton::No);
        }
        QCOMPARE(s.journal.entries, journal);
        // The block counted for the previous connection is stored, unless Yes discarded
        // everything, that block included.
        QCOMPARE(s.store.storedBlocks.size(), journal.contains(u"DeleteAllSessions"_s) || journal.isEmpty() ? 0 : 1);
    }

    // Nothing monitored yet: no question, nothing deleted; an entry without a device is a
    // choice like any other.
    void firstChoice_data() {
        QTest::addColumn<Row>("row");
        QTest::addColumn<QString>("monitored");
        QTest::addColumn<QString>("label");

        QTest::newRow("LAN") << lanRow(u"LAN-Verbindung"_s, u"Intel(R) PRO/1000 MT"_s) << u"Intel(R) PRO/1000 MT"_s
                             << u"LAN-Verbindung"_s;
        QTest::newRow("dial-up without device") << dialUpRow(u"Arcor"_s, QString()) << u"Arcor"_s << u"Arcor"_s;
    }
    void firstChoice() {
        QFETCH(Row, row);
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        s.chooser.row = row;
        // The chooser shows because nothing is monitored yet; the choice is stored and saved once,
        // with no question.
        s.change.ChooseIfUnconfigured();
        QCOMPARE(s.chooser.showings, 1);
        QTEST(s.engine.monitorConnectionName(), "monitored");
        QTEST(s.label.text, "label");
        QVERIFY(s.fake.dialogs().requests().isEmpty());
        QCOMPARE(s.journal.count(u"DeleteAllSessions"_s), 0);
        QCOMPARE(s.journal.count(u"SaveSettings"_s), 1);

        // Configured now: the start no longer asks.
        s.change.ChooseIfUnconfigured();
        QCOMPARE(s.chooser.showings, 1);
    }

    // The chosen adapter is the one the next tick counts.
    void choiceIsCounted() {
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        countingLan(s);
        s.chooser.row = lanRow(u"WLAN"_s, u"Wireless 8265"_s);
        s.change.ChangeConnection();
        // After the change no connection is current until the next tick finds the new one.
        QVERIFY(!s.engine.IsConnected());

        s.engine.timerMainTimer();
        QVERIFY(s.engine.IsConnected());
        QCOMPARE(s.engine.currentConnection()->IfDescription, u"Wireless 8265"_s);
        s.fake.interfaces().rows[1].inOctets += 777;
        s.engine.timerMainTimer();
        // Only the 777 octets added after the connecting tick count; the 5000 of the LAN card do
        // not carry over.
        QCOMPARE(s.engine.currentConnection()->InTotal, 777);
        // The label now shows the chosen row's caption.
        QCOMPARE(s.label.text, u"WLAN"_s);
    }
};

// Runs without widgets, which none of these cases needs.
QTEST_GUILESS_MAIN(TestConnectionList)
#include "tst_connectionlist.moc"
