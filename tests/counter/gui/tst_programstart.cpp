// The start rules of the counter on fakes: the write probe, the end of an unconfigured
// program that may not configure itself, and the single instance.

#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/gui/program/ProgramStart.h"
#include "platform/NamedMutex.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeNamedMutexes.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/MemoryRegistryStore.h"
#include "platform/registry/Registry.h"

#include <QTest>

#include <optional>

using namespace kv;
using platform::Hive;

namespace {

const QString Key = QStringLiteral("\\Software\\Solwen\\Solwen brimlet");

// Writes the machine-wide values an administrator left, then locks the hive as it is for
// an ordinary user when asked to.
void prepareMachine(fake::FakePlatform& fakes, std::optional<QString> connection, std::optional<qint32> probe,
                    bool writable) {
    platform::Registry machine(fakes.platform(), Hive::LocalMachine);
    if (connection || probe) {
        QVERIFY(machine.openKey(Key, true));
        if (connection)
            QVERIFY(machine.writeString(QStringLiteral("MonitorConnectionName"), *connection));
        if (probe)
            QVERIFY(machine.writeInteger(QStringLiteral("test"), *probe));
    }
    fakes.registry().setWritable(Hive::LocalMachine, writable);
}

class RecordingLog final : public ErrorLog {
public:
    void LogError(const QString& message) override { lines.append(message); }
    QStringList lines;
};

bool probeRemains(fake::FakePlatform& fakes) {
    platform::Registry machine(fakes.platform(), Hive::LocalMachine);
    return machine.openKeyReadOnly(Key).ok() && machine.valueExists(QStringLiteral("test"));
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startRules_data();
    void startRules();
    void unknownConnectionType_data();
    void unknownConnectionType();
};

void TestProgramStart::startRules_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<std::optional<QString>>("connection");
    QTest::addColumn<std::optional<qint32>>("earlierProbe");
    QTest::addColumn<bool>("otherInstance");
    QTest::addColumn<bool>("informationBox");
    QTest::addColumn<bool>("runs");

    using Name = std::optional<QString>;
    using Probe = std::optional<qint32>;
    const Name none;
    const Probe noProbe;
    // An administrator (or root) may configure the machine from the program itself.
    QTest::newRow("writable, fresh machine") << true << none << noProbe << false << false << true;
    QTest::newRow("writable, probe value left by someone")
        << true << Name(QStringLiteral("eth0")) << Probe(7) << false << false << true;
    // An ordinary user runs only what an administrator has configured.
    QTest::newRow("ordinary user, never configured") << false << none << noProbe << false << true << false;
    QTest::newRow("ordinary user, empty name") << false << Name(QString()) << noProbe << false << true << false;
    QTest::newRow("ordinary user, blanks only")
        << false << Name(QStringLiteral("  \t ")) << noProbe << false << true << false;
    QTest::newRow("ordinary user, configured")
        << false << Name(QStringLiteral(" eth0 ")) << noProbe << false << false << true;
    // A second start ends silently, after its own probe.
    QTest::newRow("second instance") << true << Name(QStringLiteral("eth0")) << noProbe << true << false << false;
    QTest::newRow("second instance, ordinary user")
        << false << Name(QStringLiteral("eth0")) << noProbe << true << false << false;
    // The box comes before the single-instance test: a second unconfigured start shows it too.
    QTest::newRow("second instance, never configured") << false << none << noProbe << true << true << false;
}

void TestProgramStart::startRules() {
    QFETCH(bool, writable);
    QFETCH(std::optional<QString>, connection);
    QFETCH(std::optional<qint32>, earlierProbe);
    QFETCH(bool, otherInstance);
    QFETCH(bool, informationBox);
    QFETCH(bool, runs);

    fake::FakePlatform fakes;
    prepareMachine(fakes, connection, earlierProbe, writable);
    fakes.mutexes().setHeldElsewhere(ProgramStart::MutexName, otherInstance);

    RecordingLog log;
    ProgramStart::Outcome outcome = ProgramStart::run(fakes.platform(), log);
    QVERIFY(log.lines.isEmpty());

    QCOMPARE(outcome.run, runs);
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.machineSettingsWritable, writable);
    QCOMPARE(outcome.mutex != nullptr, runs);
    QCOMPARE(fakes.mutexes().isHeld(ProgramStart::MutexName), runs || otherInstance);
    // Where the probe could write, it leaves nothing behind, not even a value that was there before.
    if (writable)
        QVERIFY(!probeRemains(fakes));
    else
        QCOMPARE(probeRemains(fakes), earlierProbe.has_value());

    const QList<platform::DialogRequest>& boxes = fakes.dialogs().requests();
    QCOMPARE(boxes.size(), informationBox ? 1 : 0);
    if (informationBox) {
        QCOMPARE(boxes.at(0).kind, platform::DialogKind::Information);
        QCOMPARE(boxes.at(0).buttons, QList<platform::DialogButton>{platform::DialogButton::Ok});
        QCOMPARE(boxes.at(0).text, QStringLiteral("The application is not configured at the moment.\r"
                                                  "Please contact your administrator."));
    }

    outcome.mutex.reset();
    QCOMPARE(fakes.mutexes().isHeld(ProgramStart::MutexName), otherInstance);
}

// A configured connection whose type is neither LAN (0) nor dial-up (1) counts nothing: for an
// ordinary user the machine is not configured, and the log says why. An administrator's start
// goes on to the data module, whose settings take it the same way (and may choose anew).
void TestProgramStart::unknownConnectionType_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<qint32>("type");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("logged");
    QTest::newRow("ordinary user, type 2") << false << 2 << false << QStringLiteral("2");
    QTest::newRow("ordinary user, type 4294967295") << false << -1 << false << QStringLiteral("4294967295");
    QTest::newRow("ordinary user, type 256") << false << 256 << false << QStringLiteral("256");
    QTest::newRow("ordinary user, dial-up") << false << 1 << true << QString();
    QTest::newRow("administrator, type 2") << true << 2 << true << QString();
}

void TestProgramStart::unknownConnectionType() {
    QFETCH(bool, writable);
    QFETCH(qint32, type);
    QFETCH(bool, runs);
    QFETCH(QString, logged);
    fake::FakePlatform fakes;
    {
        platform::Registry machine(fakes.platform(), Hive::LocalMachine);
        QVERIFY(machine.openKey(Key, true));
        QVERIFY(machine.writeString(QStringLiteral("MonitorConnectionName"), QStringLiteral("eth0")));
        QVERIFY(machine.writeInteger(QStringLiteral("MonitorConnectionType"), type));
    }
    fakes.registry().setWritable(Hive::LocalMachine, writable);
    RecordingLog log;
    const ProgramStart::Outcome outcome = ProgramStart::run(fakes.platform(), log);
    QCOMPARE(outcome.run, runs);
    QCOMPARE(fakes.dialogs().requests().size(), runs ? 0 : 1);
    if (logged.isEmpty()) {
        QVERIFY(log.lines.isEmpty());
    } else {
        QCOMPARE(log.lines.size(), 1);
        QCOMPARE(log.lines.at(0), QStringLiteral("[Program start] MonitorConnectionType %1 is neither 0 (LAN) nor 1 "
                                                 "(dial-up): the monitored connection counts as not configured")
                                      .arg(logged));
    }
    // The value stays as the administrator stored it.
    platform::Registry machine(fakes.platform(), Hive::LocalMachine);
    QVERIFY(machine.openKeyReadOnly(Key));
    QCOMPARE(machine.readInteger(QStringLiteral("MonitorConnectionType")).valueOr(0), type);
}

QTEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
