/*
 * Drives MonitorEngine through its main timer on a FakePlatform whose interface rows, clock and
 * dial-up list the tests set by hand, and checks what the engine asks of the recording store, host
 * and alert sender. Scene::tick moves the clock one second, clears the journal and runs one tick,
 * so each journal holds just that tick's calls in order. Tests set rows, choose a LAN or dial-up
 * connection to monitor, add octets and tick, then compare counters, stored block sums, display
 * calls and alert texts. Link state by OS version, name matching, block bookkeeping, peak rate and
 * alert arming are covered.
 */
#include "components/osversion/OSVersionClass.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeRemoteAccess.h"
#include "platform/fake/FakeSystemInfo.h"
#include "tests/counter/doubles/DataModuleDoubles.h"
#include "tests/counter/doubles/MonitorDoubles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kv::MonitorEngine;
using kv::MonitorSettings;
using kv::TConnection;
using kv::fake::FakeRemoteAccess;
using kv::platform::InterfaceRow;
using State = kv::platform::RemoteAccess::ConnectionState;

namespace {
// 2^20 bytes; the volume tests give allowances, month sums and sessions in these units.
constexpr qint64 MB = 1048576;
// The description dial-up rows carry, as on the Linux table.
const QString wan = u"WAN (PPP/SLIP) Interface"_s;

// A connected 100 Mb/s Ethernet row with 1000000 in and 2000000 out already counted; tests add to
// these and expect only the additions in a session.
InterfaceRow lanRow(const QString& description, std::uint32_t index = 2,
                    std::uint32_t status = InterfaceRow::Operational) {
    InterfaceRow r;
    r.index = index;
    r.type = InterfaceRow::EthernetCsmacd;
    r.speed = 100000000;
    r.operStatus = status;
    r.description = description;
    r.inOctets = 1000000;
    r.outOctets = 2000000;
    return r;
}

// A LAN row turned into type Ppp with all speed bits set, the speed reported when none is known.
InterfaceRow pppRow(std::uint32_t index = 9) {
    InterfaceRow r = lanRow(wan, index);
    r.type = InterfaceRow::Ppp;
    r.speed = 4294967295u;
    return r;
}

// A valid NT-family record; Scene starts with 5.1.
kv::platform::OsVersionRecord ntVersion(std::uint32_t major, std::uint32_t minor) {
    kv::platform::OsVersionRecord r;
    r.valid = true;
    r.platformId = kv::platform::OsVersionRecord::WinNT;
    r.major = major;
    r.minor = minor;
    return r;
}

// The engine with its data module stand-ins on a fake machine (Windows XP class unless a
// test says otherwise, so the link state of a row counts).
struct Scene {
    // Members are built in declaration order: journal before the recorders that write to it, and
    // engine last, since it takes references to the platform and all three recorders.
    kv::fake::FakePlatform fake;
    // The shared log into which the recorders append call names; tests compare it as a list.
    kv::test::Journal journal;
    kv::test::RecordingStore store{journal};
    kv::test::RecordingHost host{journal};
    kv::test::RecordingAlerts alerts{journal};
    MonitorEngine engine{fake.platform(), store, host, alerts};

    Scene() {
        // English texts, so sentTexts() can be compared with literal sentences.
        engine.setAlertTexts(kv::test::englishAlertTexts());
        setVersion(5, 1);
    }
    // Changes the version the system reports and sets the engine's version class from that same
    // record, so a test can switch class after construction.
    void setVersion(std::uint32_t major, std::uint32_t minor) {
        fake.system().setRecord(ntVersion(major, minor));
        engine.osVersionClass = kv::OSVersionClass::of(fake.system().versionRecord());
    }
    std::vector<InterfaceRow>& rows() { return fake.interfaces().rows; }
    FakeRemoteAccess& remote() { return fake.remoteAccess(); }
    // One tick, one second after the previous one. The journal shows this tick only.
    void tick() {
        fake.clock().advanceSecs(1);
        journal.entries.clear();
        engine.timerMainTimer();
    }
    // Adds traffic to a row, seen by the next tick.
    void traffic(std::size_t row, std::uint64_t in, std::uint64_t out = 0) {
        // at() throws for a row index the table does not have.
        rows().at(row).inOctets += in;
        rows().at(row).outOctets += out;
    }
    void monitorLan(const QString& name) {
        engine.settings.FMonitorConnectionType = MonitorSettings::Lan;
        engine.SetMonitorConnection(name);
    }
    void monitorDialUp(const QString& entry) {
        engine.settings.FMonitorConnectionType = MonitorSettings::DialUp;
        engine.SetMonitorConnection(entry);
    }
    // "Intel PRO/1000" behind a loopback row, monitored, its link up, and 1000 octets in and
    // 500 out counted by the second tick.
    void countBehindLoopback() {
        rows() = {lanRow(u"Loopback"_s, 1), lanRow(u"Intel PRO/1000"_s)};
        monitorLan(u"Intel PRO/1000"_s);
        tick();
        traffic(1, 1000, 500);
        tick();
    }
    // One LAN interface, monitored by its description, and the first tick over it.
    void connectLan(const QString& name) {
        rows() = {lanRow(name)};
        monitorLan(name);
        tick();
    }
    // The volume alerts' case: "eth" monitored and connected by one tick, an allowance of
    // 500 MB, the alert below 300 MB left (when limitAlert), 150 MB stored this month.
    void watchAllowance(bool limitAlert) {
        rows() = {lanRow(u"eth"_s)};
        monitorLan(u"eth"_s);
        engine.settings.FAlertLimit = limitAlert;
        engine.settings.FDownloadMonthVolume = 500;
        engine.settings.FAlertLimitVolume = 300;
        store.FMonthSum = 150 * MB;
        tick();
    }
    // -1 marks no current connection, so a test can tell that from a counter standing at zero.
    qint64 session() const {
        const TConnection* c = engine.currentConnection();
        return c == nullptr ? -1 : c->InTotal + c->OutTotal;
    }
    // Each alert becomes one string, its lines joined by newlines.
    QStringList sentTexts() const {
        QStringList texts;
        for (const auto& sent : alerts.sent)
            texts.append(sent.lines.join(u'\n'));
        return texts;
    }
};

// The calls that end a block, in the order the journal shows them.
const QStringList blockEnd{u"WriteSessionBlock"_s, u"NewSessionBlock"_s, u"CalculateSums"_s};
} // namespace

class TestMonitorEngine final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lanLinkState_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<quint32>("status");
        QTest::addColumn<bool>("connected");
        // On 5.1, Operational and Connected count as up; Disconnected and Connecting do not.
        QTest::newRow("XP, operational") << 5 << 1 << quint32(InterfaceRow::Operational) << true;
        QTest::newRow("XP, connected") << 5 << 1 << quint32(InterfaceRow::Connected) << true;
        QTest::newRow("XP, disconnected") << 5 << 1 << quint32(InterfaceRow::Disconnected) << false;
        QTest::newRow("XP, connecting") << 5 << 1 << quint32(InterfaceRow::Connecting) << false;
        // 6.0 treats NonOperational as down as well.
        QTest::newRow("version 6, non-operational") << 6 << 0 << quint32(InterfaceRow::NonOperational) << false;
        // On 5.0 the status is not looked at: a present row is connected.
        QTest::newRow("2000: presence is enough") << 5 << 0 << quint32(InterfaceRow::Disconnected) << true;
    }
    void lanLinkState() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(quint32, status);
        Scene s;
        s.setVersion(std::uint32_t(major), std::uint32_t(minor));
        // The monitored row's description has blanks and a tab around it and still matches the
        // trimmed name.
        s.rows() = {lanRow(u"Loopback"_s, 1), lanRow(u"  Intel PRO/1000 \t"_s, 2, status)};
        s.monitorLan(u"Intel PRO/1000"_s);
        s.tick();
        QTEST(s.engine.IsConnected(), "connected");
        // The host's displays follow the same result as IsConnected.
        QTEST(s.host.displaysActive, "connected");
        if (s.engine.IsConnected())
            QCOMPARE(s.engine.currentConnection(), s.engine.FindConnection(u"Intel PRO/1000"_s));
    }

    // Interface names on Linux differ by case alone ("va" and "vA" are two links): the
    // monitored one is the one its name gives exactly, each has a counter of its own, and a
    // name that no row carries is not found, however close another comes.
    void lanNameMatchedExactly_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<qint64>("counted");
        QTest::newRow("both, traffic on the other") << QStringList{u"vA"_s, u"va"_s} << qint64(300);
        QTest::newRow("both, the other first") << QStringList{u"va"_s, u"vA"_s} << qint64(300);
        QTest::newRow("only the other") << QStringList{u"vA"_s} << qint64(-1);
        QTest::newRow("only one in upper case") << QStringList{u"VA"_s} << qint64(-1);
    }
    void lanNameMatchedExactly() {
        QFETCH(QStringList, present);
        Scene s;
        // Rows get indexes 10, 11 in the order listed.
        for (qsizetype i = 0; i < present.size(); ++i)
            s.rows().push_back(lanRow(present.at(i), std::uint32_t(10 + i)));
        s.monitorLan(u"va"_s);
        s.tick();
        // Names that differ only by case each get a counter.
        QCOMPARE(s.engine.connectionCount(), int(present.size()));
        for (qsizetype i = 0; i < present.size(); ++i)
            s.traffic(std::size_t(i), present.at(i) == u"va"_s ? 300 : 5000);
        s.tick();
        QTEST(s.session(), "counted");
    }

    void lanLinkDownKeepsTheBlock() {
        Scene s;
        s.connectLan(u"Intel PRO/1000"_s);
        s.traffic(0, 1000, 500);
        s.tick();
        TConnection* counter = s.engine.currentConnection();
        QVERIFY(counter != nullptr);
        // 1000 in and 500 out since the first tick.
        QCOMPARE(s.session(), 1500);

        s.rows()[0].operStatus = InterfaceRow::Disconnected;
        // Octets that arrive while the link is down.
        s.traffic(0, 200);
        s.tick();
        QVERIFY(!s.engine.IsConnected());
        QVERIFY(!s.host.displaysActive);
        // Going down turns the displays off and updates the hint, but writes no block.
        QCOMPARE(s.journal.entries, (QStringList{u"DisplaysOff"_s, u"UpdateTrayHint"_s}));

        s.rows()[0].operStatus = InterfaceRow::Operational;
        s.traffic(0, 300);
        s.tick();
        QCOMPARE(s.engine.currentConnection(), counter);
        // 1500 + 200 + 300: the octets of the down tick stay in the same counter.
        QCOMPARE(s.session(), 2000);
        QVERIFY(s.host.displaysActive);
        // Nothing was stored across the drop.
        QVERIFY(s.store.storedBlocks.isEmpty());
    }

    void interfaceLabelRefreshedEveryTick() {
        Scene s;
        s.connectLan(u"eth"_s);
        s.tick();
        s.tick();
        // One label refresh per tick: connectLan's tick and the two here make 3.
        QCOMPARE(s.host.interfaceNameShown, 3);
    }

    void dialUpChoice_data() {
        QTest::addColumn<QList<FakeRemoteAccess::Connection>>("active");
        QTest::addColumn<bool>("connected");
        using C = FakeRemoteAccess::Connection;
        // Fields: entry name, handle, state, and whether its status query fails.
        QTest::newRow("connected") << QList{C{u"T-Online"_s, 11, State::Connected, false}} << true;
        // Peers are files, and "t-online" is another file than "T-Online".
        QTest::newRow("entry name in another case") << QList{C{u"t-online"_s, 11, State::Connected, false}} << false;
        QTest::newRow("still connecting") << QList{C{u"T-Online"_s, 11, State::Connecting, false}} << false;
        QTest::newRow("status query fails") << QList{C{u"T-Online"_s, 11, State::Connected, true}} << false;
        QTest::newRow("another entry") << QList{C{u"Arcor"_s, 12, State::Connected, false}} << false;
        QTest::newRow("found after others")
            << QList{C{u"Arcor"_s, 12, State::Connected, false}, C{u"T-Online"_s, 11, State::Connected, false}} << true;
        // The first entry with the name is still connecting; the later connected one is never
        // reached.
        QTest::newRow("the walk stops at the first match")
            << QList{C{u"T-Online"_s, 11, State::Connecting, false}, C{u"T-Online"_s, 13, State::Connected, false}}
            << false;
    }
    void dialUpChoice() {
        QFETCH(QList<FakeRemoteAccess::Connection>, active);
        Scene s;
        s.remote().connections = active;
        s.rows() = {lanRow(u"Intel PRO/1000"_s), pppRow()};
        s.monitorDialUp(u"T-Online"_s);
        s.tick();
        QTEST(s.engine.IsConnected(), "connected");
        if (s.engine.IsConnected())
            QCOMPARE(s.engine.currentConnection(), s.engine.FindConnection(wan));
        // Only the dial-up row asks for the active connections.
        QCOMPARE(s.remote().queries, 1);
    }

    void dialUpWaitsForTheListToChange() {
        Scene s;
        s.remote().connections = {{u"T-Online"_s, 11, State::Connecting, false}};
        s.rows() = {pppRow()};
        s.monitorDialUp(u"T-Online"_s);
        s.tick();
        QVERIFY(!s.engine.IsConnected());

        // Connected now, but the list is the same: nothing is done.
        s.remote().connections[0].state = State::Connected;
        s.tick();
        s.tick();
        QVERIFY(!s.engine.IsConnected());
        // The status was asked once, at the first tick; while the list is unchanged the walk is
        // skipped.
        QCOMPARE(s.remote().statusQueries, 1);

        // Another connection comes up: the list changed, the walk runs again.
        s.remote().connections.append({u"Arcor"_s, 12, State::Connecting, false});
        s.tick();
        QVERIFY(s.engine.IsConnected());

        // And the connection is kept while the list stays as it is.
        s.tick();
        QVERIFY(s.engine.IsConnected());
    }

    void dialUpAfterAnEmptyTable() {
        Scene s;
        s.remote().connections = {{u"T-Online"_s, 11, State::Connected, false}};
        s.rows() = {pppRow()};
        s.monitorDialUp(u"T-Online"_s);
        s.tick();
        QVERIFY(s.engine.IsConnected());

        const std::vector<InterfaceRow> table = s.rows();
        // With an empty table the dial-up row is gone for this tick, yet no block is written.
        s.rows().clear();
        s.tick();
        QVERIFY(!s.engine.IsConnected());
        QCOMPARE(s.journal.count(u"WriteSessionBlock"_s), 0);

        s.rows() = table;
        s.traffic(0, 4000);
        s.tick();
        // Not connected again, though the row is back and the entry still reports connected; the
        // remote list is the same as at the last walk.
        QVERIFY(!s.engine.IsConnected());
        TConnection* counter = s.engine.FindConnection(wan);
        QVERIFY(counter != nullptr);
        // The counter kept its last reading across the empty tick, so only the 4000 added counts.
        QCOMPARE(counter->InTotal, 4000);

        // It is still the block's counter: when its row goes, what it counted is stored.
        QCOMPARE(s.engine.blockConnection(), counter);
        // Replacing the ppp row with a LAN row removes the counter's interface.
        s.rows().clear();
        s.rows().push_back(lanRow(u"Intel PRO/1000"_s));
        s.tick();
        QCOMPARE(s.engine.FindConnection(wan), nullptr);
        QCOMPARE(s.journal.count(u"WriteSessionBlock"_s), 1);
        QCOMPARE(s.store.storedBlocks, QList<qint64>{4000});
        QCOMPARE(s.engine.blockConnection(), nullptr);
    }

    // The session ends between two ticks: the counters are read once more, and the octets
    // since the last tick are the block's too. The interface gone by then ends the block as a
    // tick would, and nothing is stored twice.
    void sessionEndReadsTheCountersOnceMore_data() {
        QTest::addColumn<bool>("interfaceGone");
        QTest::addColumn<QList<qint64>>("stored");
        // 1500 from countBehindLoopback plus the 700 + 300 read at the session end.
        QTest::newRow("interface there") << false << QList<qint64>{1500 + 700 + 300};
        // Only the 1500 of the last tick; the missing row ends the block once, with no second
        // store.
        QTest::newRow("interface gone since the last tick") << true << QList<qint64>{1500};
    }
    void sessionEndReadsTheCountersOnceMore() {
        QFETCH(bool, interfaceGone);
        Scene s;
        s.countBehindLoopback();
        s.traffic(1, 700, 300);
        if (interfaceGone)
            s.rows().pop_back();
        // Less than a tick: WriteSessionBlock reads the counters itself, 300 ms after the last
        // tick.
        s.fake.clock().advanceMs(300);
        s.engine.WriteSessionBlock();
        QTEST(s.store.storedBlocks, "stored");
    }

    // The traffic counted before the monitored LAN link went down belongs to the block, also
    // when the block ends while the link is still down.
    void blockEndsWhileTheLinkIsDown_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("interface removed") << u"removed"_s << blockEnd;
        QTest::newRow("monitored connection changed") << u"changed"_s << blockEnd;
        QTest::newRow("session ends") << u"session"_s << QStringList{u"WriteSessionBlock"_s};
    }
    void blockEndsWhileTheLinkIsDown() {
        QFETCH(QString, end);
        QFETCH(QStringList, steps);
        Scene s;
        s.countBehindLoopback();
        TConnection* counter = s.engine.currentConnection();
        s.rows()[1].operStatus = InterfaceRow::Disconnected;
        // 200 in while the link is down, still counted into the block: 1500 + 200 = 1700.
        s.traffic(1, 200);
        s.tick();
        QVERIFY(!s.engine.IsConnected());
        // The block still belongs to the counter, though it is no longer current.
        QCOMPARE(s.engine.blockConnection(), counter);

        s.journal.entries.clear();
        if (end == u"removed"_s) {
            s.rows().pop_back();
            s.engine.PollInterfaces();
        } else if (end == u"changed"_s) {
            // Choosing another LAN name ends the current block.
            s.monitorLan(u"Loopback"_s);
        } else {
            s.engine.WriteSessionBlock();
        }
        QCOMPARE(s.store.storedBlocks, QList<qint64>{1700});
        for (const QString& step : steps)
            QCOMPARE(s.journal.count(step), 1);
        // Once written, the next block starts from nothing.
        if (end != u"session"_s)
            QCOMPARE(s.engine.blockConnection(), nullptr);
    }

    // A new block starts its counter afresh at the moment the store is given as its start,
    // also while the link is down.
    void newBlockRestartsTheBlockCounter() {
        Scene s;
        s.connectLan(u"eth"_s);
        s.traffic(0, 700, 300);
        s.tick();
        const TConnection* counter = s.engine.currentConnection();
        s.rows()[0].operStatus = InterfaceRow::Disconnected;
        // With the link down, the running totals still show the 700 in and 300 out counted before.
        s.tick();
        QCOMPARE(s.engine.runningTotals().in, 700);
        QCOMPARE(s.engine.runningTotals().out, 300);

        s.fake.clock().advanceSecs(5);
        // Five seconds on, a new block starts; the store receives that instant as its start, and
        // the counter's CountStart is set to it.
        s.engine.NewSessionBlock();
        const QDateTime start = s.fake.clock().now();
        QCOMPARE(s.store.blockStarts, QList<QDateTime>{start});
        QCOMPARE(counter->CountStart, start);
        QCOMPARE(s.engine.runningTotals().sum(), 0);
        QCOMPARE(s.engine.blockConnection(), counter);
    }

    void vanishedCurrentWritesItsBlock() {
        Scene s;
        s.rows() = {lanRow(u"Intel PRO/1000"_s), lanRow(u"USB Modem"_s, 5)};
        s.monitorLan(u"USB Modem"_s);
        s.tick();
        s.traffic(1, 7000, 3000);
        s.tick();
        // 7000 in plus 3000 out.
        QCOMPARE(s.session(), 10000);

        s.rows().pop_back();
        s.tick();
        // The block is ended first, then the displays go off and the hint is updated.
        QCOMPARE(s.journal.entries, (blockEnd + QStringList{u"DisplaysOff"_s, u"UpdateTrayHint"_s}));
        QCOMPARE(s.store.storedBlocks, QList<qint64>{10000});
        QVERIFY(!s.engine.IsConnected());
        QCOMPARE(s.engine.FindConnection(u"USB Modem"_s), nullptr);
        // Only the other row's counter remains.
        QCOMPARE(s.engine.connectionCount(), 1);
    }

    void vanishedOtherIsDroppedSilently() {
        Scene s;
        s.rows() = {lanRow(u"Intel PRO/1000"_s), lanRow(u"USB Modem"_s, 5), lanRow(u"VPN"_s, 6)};
        s.monitorLan(u"Intel PRO/1000"_s);
        s.tick();
        // Removes USB Modem, a row not monitored, which shifts VPN up a place.
        s.rows().erase(s.rows().begin() + 1);
        s.tick();
        // A counter that is not the block's goes without anything written.
        QCOMPARE(s.journal.count(u"WriteSessionBlock"_s), 0);
        QCOMPARE(s.engine.FindConnection(u"USB Modem"_s), nullptr);
        QVERIFY(s.engine.FindConnection(u"VPN"_s) != nullptr);
        QCOMPARE(s.engine.currentConnection(), s.engine.FindConnection(u"Intel PRO/1000"_s));
    }

    void unreadableTable_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("read fails") << true;
        QTest::newRow("no rows") << false;
    }
    void unreadableTable() {
        QFETCH(bool, fails);
        Scene s;
        s.connectLan(u"Intel PRO/1000"_s);
        s.traffic(0, 100);
        s.tick();
        TConnection* counter = s.engine.currentConnection();

        const std::vector<InterfaceRow> table = s.rows();
        // Either the read reports failure, or it succeeds with no rows; both cases are handled
        // alike.
        s.fake.interfaces().fails = fails;
        if (!fails)
            s.rows().clear();
        s.tick();
        QVERIFY(!s.engine.IsConnected());
        // Nothing written, nothing dropped, and the read-outs are left as they were.
        QCOMPARE(s.journal.entries, QStringList{u"UpdateTrayHint"_s});
        // The counter is not dropped.
        QCOMPARE(s.engine.connectionCount(), 1);

        s.fake.interfaces().fails = false;
        s.rows() = table;
        s.traffic(0, 50);
        s.tick();
        QCOMPARE(s.engine.currentConnection(), counter);
        // 100 + 50: the gap did not disturb the counter's last reading.
        QCOMPARE(s.session(), 150);
    }

    // Rows that share a description share a counter, which counts one interface by its
    // index, wherever its row stands in the table. When that interface goes, the counter
    // takes another that was there already from its counters as they stand, not from zero.
    void sharedDescriptionCountsOneInterface() {
        Scene s;
        // Index 10 starts far higher in, at 90000000.
        InterfaceRow second = pppRow(10);
        second.inOctets = 90000000;
        s.rows() = {pppRow(9), second};
        // No name is monitored, yet counters are built per description: one for both rows here.
        s.tick();
        QCOMPARE(s.engine.connectionCount(), 1);
        s.traffic(0, 100);
        // Only index 9's 100 counts; the 5 on index 10 does not.
        s.traffic(1, 5);
        s.tick();
        // Swapping positions: the counter follows index 9, now in the second row.
        std::swap(s.rows()[0], s.rows()[1]);
        s.traffic(1, 100);
        s.traffic(0, 5);
        s.tick();
        const TConnection* counter = s.engine.FindConnection(wan);
        // 100 + 100, with 100 the largest gain in one tick.
        QCOMPARE(counter->InTotal, 200);
        QCOMPARE(counter->InMax, 100u);

        // Drops index 9, now the last row.
        s.rows().pop_back();
        s.traffic(0, 7);
        s.tick();
        // The counter moved to index 10 and took its reading as it stood, so this tick's 7 is not
        // added.
        QCOMPARE(counter->IfIndex, 10u);
        QCOMPARE(counter->InTotal, 200);
        s.traffic(0, 7);
        s.tick();
        // 200 + 7, counted from the new interface's next gain.
        QCOMPARE(counter->InTotal, 207);
    }

    // The monitored interface deleted and made again between two ticks (a USB adapter across
    // suspend and resume, or a process stopped meanwhile): the new interface, under its new
    // index, counts from zero, however its counters stand against the old one's last reading,
    // and the block goes on with the same counter.
    void interfaceMadeAnewBetweenTwoTicks_data() {
        QTest::addColumn<quint64>("newIn");
        QTest::newRow("beyond the old reading") << quint64(2737728);
        QTest::newRow("below the old reading") << quint64(5000);
    }
    void interfaceMadeAnewBetweenTwoTicks() {
        QFETCH(quint64, newIn);
        Scene s;
        s.connectLan(u"USB Ethernet"_s);
        s.traffic(0, 1000, 500);
        s.tick();
        TConnection* counter = s.engine.currentConnection();

        // A new row under index 8 with its own address; its in-count is above or below the old
        // reading of 1001000, depending on the data row.
        InterfaceRow made = lanRow(u"USB Ethernet"_s, 8);
        made.inOctets = newIn;
        made.outOctets = 300;
        made.physAddrLen = 6;
        made.physAddr = {0x02, 0, 0x5e, 0, 0x53, 0x0a};
        s.rows() = {made};
        s.tick();
        QCOMPARE(s.engine.currentConnection(), counter);
        // The same counter, now on index 8, with the new address text.
        QCOMPARE(counter->IfIndex, 8u);
        QCOMPARE(counter->MACText, u"02-00-5E-00-53-0A"_s);
        // All of the new interface's octets count, from zero, whichever side of the old reading
        // they fall.
        QCOMPARE(s.session(), qint64(1500 + newIn + 300));
        s.traffic(0, 100);
        s.tick();
        QCOMPARE(s.session(), qint64(1500 + newIn + 300 + 100));
        QVERIFY(s.store.storedBlocks.isEmpty());
    }

    // Two interfaces carry the monitored description: which of them was chosen cannot be
    // told, so neither is taken and nothing of either is stored, as when none carries it.
    void monitoredDescriptionOnTwoInterfaces() {
        Scene s;
        // Both rows carry the monitored description, at indexes 2 and 3.
        s.rows() = {lanRow(u"I350 Gigabit"_s, 2), lanRow(u"I350 Gigabit"_s, 3)};
        s.monitorLan(u"I350 Gigabit"_s);
        s.tick();
        s.traffic(0, 5000);
        s.traffic(1, 942520);
        s.tick();
        QVERIFY(!s.engine.IsConnected());
        QVERIFY(!s.host.displaysActive);
        // No block connection, so ending the session has nothing to store.
        QCOMPARE(s.engine.blockConnection(), nullptr);
        s.engine.WriteSessionBlock();
        QVERIFY(s.store.storedBlocks.isEmpty());
    }

    void tickOrder() {
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        s.monitorLan(u"other"_s);
        s.tick();
        // No monitored row found: the tray hint is the only call.
        QCOMPARE(s.journal.entries, QStringList{u"UpdateTrayHint"_s});

        s.monitorLan(u"eth"_s);
        s.tick();
        // Found: displays on, then the hint, then the three display updates.
        QCOMPARE(s.journal.entries, (QStringList{u"DisplaysOn"_s, u"UpdateTrayHint"_s, u"UpdateCounterDisplay"_s,
                                                 u"UpdateSummaryText"_s, u"UpdateOptionsDisplay"_s}));
    }

    void maxBps_data() {
        QTest::addColumn<quint32>("before");
        QTest::addColumn<quint32>("inDelta");
        QTest::addColumn<quint32>("outDelta");
        QTest::addColumn<quint32>("speed");
        QTest::addColumn<quint32>("after");
        QTest::addColumn<qint64>("elapsedMs"); // since the previous poll
        // FMaxBPS is in bits per second: (1000 + 250) × 8 = 10000 over one second, above the
        // earlier 1.
        QTest::newRow("raised by the rate of the tick") << 1u << 1000u << 250u << 100000000u << 10000u << qint64(1000);
        // 100 × 8 = 800, below 50000, which stays.
        QTest::newRow("kept when higher") << 50000u << 100u << 0u << 100000000u << 50000u << qint64(1000);
        // 8000000 bit/s is over the 1000000 link, so the link's speed is kept.
        QTest::newRow("capped by the link speed") << 1u << 1000000u << 0u << 1000000u << 1000000u << qint64(1000);
        // No traffic, yet 9000000 falls to the link's 56000.
        QTest::newRow("an earlier high capped by a slower link")
            << 9000000u << 0u << 0u << 56000u << 56000u << qint64(1000);
        // Speed 0: the earlier 1 stays although 80000 bit/s passed.
        QTest::newRow("link speed 0 never leaves 0") << 1u << 5000u << 5000u << 0u << 1u << qint64(1000);
        // 125000000 × 8 is exactly 1000000000.
        QTest::newRow("gigabit link reaches exactly its speed")
            << 1u << 125000000u << 0u << 1000000000u << 1000000000u << qint64(1000);
        // 2^29 octets each way is 2^33 bits: more than 32 bits hold, and kept within the link.
        QTest::newRow("rate beyond 32 bits")
            << 7u << 536870912u << 536870912u << 4294967295u << 4294967295u << qint64(1000);
        // 2^33 bit/s, capped at the 1000000000 link.
        QTest::newRow("rate beyond 32 bits on a slower link")
            << 7u << 536870912u << 536870912u << 1000000000u << 1000000000u << qint64(1000);
        // A process that was stopped: the octets of 30 seconds came in one tick.
        QTest::newRow("30 s between two polls") << 1u << 150000000u << 0u << 1000000000u << 40000000u << qint64(30000);
        // 1000 × 8 / 0.5 = 16000.
        QTest::newRow("a tick that came early") << 1u << 1000u << 0u << 100000000u << 16000u << qint64(500);
    }

    void maxBps() {
        QFETCH(quint32, before);
        QFETCH(quint32, inDelta);
        QFETCH(quint32, outDelta);
        QFETCH(quint32, speed);
        QFETCH(qint64, elapsedMs);
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        s.rows()[0].speed = speed;
        s.monitorLan(u"eth"_s);
        // Set directly as the earlier peak.
        s.engine.FMaxBPS = before;
        s.fake.clock().advanceSecs(1);
        // A poll one second in takes the baseline readings and their time.
        s.engine.PollInterfaces();
        s.traffic(0, inDelta, outDelta);
        // With the tick's own second, elapsedMs passes since the poll, e.g. 30000 - 1000 + 1000 =
        // 30000.
        s.fake.clock().advanceMs(elapsedMs - 1000);
        s.tick();
        QTEST(s.engine.FMaxBPS, "after");
    }

    void onlineAlertOnceAfterTheLimit() {
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        s.monitorLan(u"eth"_s);
        s.engine.settings.FAlertOnline = true;
        // A limit of 30 minutes.
        s.engine.settings.FAlertOnlinetime = 30;
        s.tick();
        const QDateTime start = s.engine.currentConnection()->CountStart;

        // timerMainTimer is called directly so the clock stays exactly where it was set.
        s.fake.clock().set(start.addSecs(30 * 60 - 1));
        s.engine.timerMainTimer();
        QVERIFY(s.alerts.sent.isEmpty());
        s.fake.clock().set(start.addSecs(30 * 60)); // exactly the limit: not yet
        s.engine.timerMainTimer();
        QVERIFY(s.alerts.sent.isEmpty());
        // One second past the limit the alert is sent.
        s.tick();
        QCOMPARE(s.sentTexts(), QStringList{u"You have been online for 30 min."_s});
        QVERIFY(s.engine.onlineAlertSent());
        const auto& alert = s.alerts.sent.first();
        QCOMPARE(alert.header, u"Solwen volume counter"_s);
        QCOMPARE(alert.displayDuration, 0); // stays until closed
        // 180 while the status window is hidden, as sendAlert shows.
        QCOMPARE(alert.maxBlend, quint8(180));
        QVERIFY(!alert.useLink);
        QCOMPARE(s.alerts.displayDuration(), 5000); // restored after the send

        // A new block restarts the counter's clock, but the alert is not sent again...
        s.engine.NewSessionBlock();
        s.fake.clock().advanceSecs(31 * 60);
        s.tick();
        QCOMPARE(s.alerts.sent.size(), 1);
        // ...until the options window re-arms it.
        s.engine.rearmAlerts(MonitorEngine::AlertGroup::OnlineTime);
        s.tick();
        QCOMPARE(s.alerts.sent.size(), 2);
    }

    void onlineAlertMinutesWithoutALimit_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("sent");
        // Only limits of 1 to 1439 minutes arm the alert; 0, negatives and 1440 never send, even
        // after two days.
        QTest::newRow("0") << 0 << false;
        QTest::newRow("negative") << -5 << false;
        QTest::newRow("a whole day") << 1440 << false;
        QTest::newRow("23:59 is the longest limit") << 1439 << true;
    }
    void onlineAlertMinutesWithoutALimit() {
        QFETCH(int, minutes);
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        s.monitorLan(u"eth"_s);
        s.engine.settings.FAlertOnline = true;
        s.engine.settings.FAlertOnlinetime = minutes;
        s.tick();
        s.fake.clock().advanceSecs(2 * 24 * 3600);
        s.tick();
        QTEST(!s.alerts.sent.isEmpty(), "sent");
    }

    void onlineAlertSwitchedOff() {
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        s.monitorLan(u"eth"_s);
        // A limit, but FAlertOnline is left off, so nothing is sent within an hour.
        s.engine.settings.FAlertOnlinetime = 1;
        s.tick();
        s.fake.clock().advanceSecs(3600);
        s.tick();
        QVERIFY(s.alerts.sent.isEmpty());
    }

    void volumeAlerts_data() {
        QTest::addColumn<bool>("limitAlert");
        QTest::addColumn<qint64>("session");
        QTest::addColumn<QStringList>("alerts");
        const QString remaining = u"You have a volume of %1 remaining."_s;
        const QString usedUp = u"You have already used up your download volume."_s;
        // Left = 500 - 150 - session: 300 MB here, equal to the threshold, which gives no alert.
        QTest::newRow("50 MB: exactly the threshold left") << true << 50 * MB << QStringList{};
        // One byte under 300 MB left, shown rounded to two places as 300.00.
        QTest::newRow("one byte more") << true << 50 * MB + 1 << QStringList{remaining.arg(u"300.00 MByte"_s)};
        // Nothing left still gives the remaining alert, at 0.00.
        QTest::newRow("allowance used exactly") << true << 350 * MB << QStringList{remaining.arg(u"0.00 MByte"_s)};
        // Past the allowance: the used-up alert alone.
        QTest::newRow("one byte over the allowance") << true << 350 * MB + 1 << QStringList{usedUp};
        QTest::newRow("limit alert off") << false << 400 * MB << QStringList{};
    }
    void volumeAlerts() {
        QFETCH(bool, limitAlert);
        QFETCH(qint64, session);
        Scene s;
        s.watchAllowance(limitAlert);
        // The session is split between in and out; both count towards it.
        s.traffic(0, std::uint64_t(session) / 2, std::uint64_t(session) - std::uint64_t(session) / 2);
        s.tick();
        QTEST(s.sentTexts(), "alerts");
        // Volume alerts stay until closed.
        for (const auto& alert : s.alerts.sent)
            QCOMPARE(alert.displayDuration, 0);
    }

    void volumeAlertsOnceEach() {
        Scene s;
        s.watchAllowance(true);
        // Running sessions of 60, 120, 370, 371, 372 MB: 290 MB left after the first, over the
        // allowance after the third.
        for (const qint64 step : {60 * MB, 60 * MB, 250 * MB, 1 * MB, 1 * MB}) {
            s.traffic(0, std::uint64_t(step));
            s.tick();
        }
        // Each alert is sent once, though the later ticks stay past both thresholds.
        QCOMPARE(s.sentTexts(), (QStringList{u"You have a volume of 290.00 MByte remaining."_s,
                                             u"You have already used up your download volume."_s}));
        QVERIFY(s.engine.limitAlertSent());
        QVERIFY(s.engine.exceededAlertSent());

        // A new block does not re-arm them, and the online-time alert's re-arming leaves
        // them alone; the options window re-arms both together.
        s.engine.NewSessionBlock();
        s.engine.rearmAlerts(MonitorEngine::AlertGroup::OnlineTime);
        s.tick();
        QCOMPARE(s.alerts.sent.size(), 2);
        s.engine.rearmAlerts(MonitorEngine::AlertGroup::Volume);
        QVERIFY(!s.engine.limitAlertSent());
        // 351 MB puts the month past 500 MB; only the used-up alert is added.
        s.traffic(0, 351 * MB);
        s.tick();
        QCOMPARE(s.alerts.sent.size(), 3);
        QCOMPARE(s.sentTexts().last(), u"You have already used up your download volume."_s);
    }

    // In the program the data module hands the engine the words of its alerts, anew on each
    // change of language.
    void alertTextsFollowTheLanguage() {
        kv::test::DataModuleScene scene;
        scene.start();
        // Under language 2 the online alert comes in English.
        scene.language.setActiveLanguage(2);
        MonitorSettings& settings = scene.dm->settings();
        settings.FAlertOnline = true;
        settings.FAlertOnlinetime = 1;
        settings.FAlertLimit = true;
        settings.FDownloadMonthVolume = 500;
        settings.FAlertLimitVolume = 300;
        TConnection& current = scene.connect(0, 0);
        // 61 s passes the one-minute limit.
        scene.fake.clock().advanceSecs(61);
        scene.dm->timerMainTimer();
        // Switched to language 1 before the volume alert, which then comes in German.
        scene.language.setActiveLanguage(1);
        // Set directly: 250 MB of session.
        current.InTotal = 250 * MB;
        scene.dm->timerMainTimer();

        QCOMPARE(scene.alerts.sent.size(), 2);
        QCOMPARE(scene.alerts.sent[0].header, u"Solwen volume counter"_s);
        QCOMPARE(scene.alerts.sent[0].lines, QStringList{u"You have been online for 1 min."_s});
        QCOMPARE(scene.alerts.sent[1].header, u"Solwen Volumenzähler"_s);
        QCOMPARE(scene.alerts.sent[1].lines, QStringList{u"Sie haben noch ein Restvolumen von 250.00 MByte"_s});
    }

    void setMonitorConnection_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same name") << u"Intel PRO/1000"_s << false;
        // Blanks are trimmed before comparing, so this is the same name.
        QTest::newRow("same name with blanks") << u" Intel PRO/1000\t"_s << false;
        // The comparison is case-sensitive.
        QTest::newRow("only the letter case differs") << u"intel pro/1000"_s << true;
        QTest::newRow("another adapter") << u"USB Modem"_s << true;
    }
    void setMonitorConnection() {
        QFETCH(QString, name);
        QFETCH(bool, changed);
        Scene s;
        s.rows() = {lanRow(u"Intel PRO/1000"_s), lanRow(u"USB Modem"_s, 3)};
        s.monitorLan(u"Intel PRO/1000"_s);
        s.tick();
        s.traffic(0, 100000);
        s.tick();
        s.journal.entries.clear();

        s.engine.SetMonitorConnection(name);
        if (!changed) {
            QVERIFY(s.journal.entries.isEmpty());
            QVERIFY(s.engine.IsConnected());
            // 100000 octets in one second make 800000 bit/s, untouched when nothing changes.
            QCOMPARE(s.engine.FMaxBPS, 800000u);
            return;
        }
        QCOMPARE(s.journal.entries, (blockEnd + QStringList{u"DisplaysOff"_s}));
        QCOMPARE(s.store.storedBlocks, QList<qint64>{100000});
        QVERIFY(!s.engine.IsConnected());
        // The peak is reset to 1 when the monitored connection changes.
        QCOMPARE(s.engine.FMaxBPS, 1u);
        // The name is stored trimmed.
        QCOMPARE(s.engine.monitorConnectionName(), name.trimmed());
        // The next tick chooses afresh under the new name.
        s.tick();
        QCOMPARE(s.engine.currentConnection(), s.engine.FindConnection(name.trimmed()));
    }

    void setMonitorConnectionWhileOffline() {
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        s.monitorLan(u"eth0"_s);
        s.tick();
        s.journal.entries.clear();
        s.engine.FMaxBPS = 5000;
        // Not connected before: the change only turns the displays off, writes no block and leaves
        // FMaxBPS as it was.
        s.engine.SetMonitorConnection(u"eth"_s);
        QCOMPARE(s.journal.entries, QStringList{u"DisplaysOff"_s});
        QCOMPARE(s.engine.FMaxBPS, 5000u);
    }

    void sendAlert_data() {
        QTest::addColumn<bool>("statusVisible");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("stay");
        QTest::addColumn<quint8>("maxBlend");
        QTest::addColumn<bool>("useLink");
        QTest::addColumn<int>("duration");
        // stay gives duration 0, otherwise 5000; a shown status window raises maxBlend from 180 to
        // 255; a command that is not blank sets useLink.
        QTest::newRow("status window hidden") << false << QString() << true << quint8(180) << false << 0;
        QTest::newRow("status window shown") << true << QString() << true << quint8(255) << false << 0;
        // Only blanks count as no command, though the text is passed on as given.
        QTest::newRow("blank command") << false << u" \t"_s << false << quint8(180) << false << 5000;
        QTest::newRow("command") << false << u"notepad"_s << false << quint8(180) << true << 5000;
    }
    void sendAlert() {
        QFETCH(bool, statusVisible);
        QFETCH(QString, command);
        QFETCH(bool, stay);
        Scene s;
        s.host.statusVisible = statusVisible;
        s.engine.SendAlert(u"Hello"_s, command, stay);
        QCOMPARE(s.alerts.sent.size(), 1);
        const auto& sent = s.alerts.sent.first();
        QCOMPARE(sent.lines, QStringList{u"Hello"_s});
        QCOMPARE(sent.command, command);
        QTEST(sent.maxBlend, "maxBlend");
        QTEST(sent.useLink, "useLink");
        QTEST(sent.displayDuration, "duration");
        QCOMPARE(s.alerts.displayDuration(), 5000);
    }

    void alertsActive_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<bool>("active");
        // Alerts are active only when connected and at least one of the online and limit alerts is
        // on.
        QTest::newRow("offline") << false << true << true << false;
        QTest::newRow("connected, no alerts") << true << false << false << false;
        QTest::newRow("online alert") << true << true << false << true;
        QTest::newRow("limit alert") << true << false << true << true;
    }
    void alertsActive() {
        QFETCH(bool, connected);
        Scene s;
        s.rows() = {lanRow(u"eth"_s)};
        // Monitoring wlan, which no row carries, keeps the engine offline.
        s.monitorLan(connected ? u"eth"_s : u"wlan"_s);
        QFETCH(bool, online);
        QFETCH(bool, limit);
        s.engine.settings.FAlertOnline = online;
        s.engine.settings.FAlertLimit = limit;
        // A nonzero monthly allowance.
        s.engine.settings.FDownloadMonthVolume = 100000;
        s.tick();
        QTEST(s.engine.AlertsActive(), "active");
    }
};

QTEST_GUILESS_MAIN(TestMonitorEngine)
#include "tst_monitorengine.moc"
