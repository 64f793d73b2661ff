// The built brimlet counting real traffic inside a network namespace of its own, its stored
// bytes compared with the kernel's counters: the monitored adapter deleted and made again
// between two readings, and a stored name that fits two adapters of one model. Needs root
// and iproute2; skipped otherwise.

#include "tests/counter/doubles/CountingMachine.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {
// A second adapter in the counted namespace, to another far end.
const test::NamespacePair::End second{u"kvvx"_s, u"192.0.2.5"_s, u"02:00:5e:00:53:0c"_s};
const test::NamespacePair::End secondFar{u"kvvy"_s, u"192.0.2.6"_s, u"02:00:5e:00:53:0d"_s};
const QString model = u"Test Gigabit"_s;

// What udev records of an adapter of the model: brimlet describes the adapter by it.
bool describeByModel(const test::CountingMachine& machine, const QString& ns, const QString& interface) {
    const int index = test::kernelIndex(ns, interface);
    return index > 0 && machine.writeFile(u"sys/run/udev/data/n%1"_s.arg(index),
                                          "E:INTERFACE=" + interface.toUtf8() +
                                              "\nE:ID_MODEL_FROM_DATABASE=" + model.toUtf8() + '\n');
}

bool signal(test::CounterSession& session, int number) {
    return ::kill(static_cast<pid_t>(session.process().processId()), number) == 0;
}
} // namespace

class TestAdapterNetns final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (const QString why = test::whyNoNamespaces(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // The monitored interface deleted and made again while brimlet is stopped (as across
    // suspend and resume), the new one carrying more than the old one had when last read:
    // the block holds what the kernel counted on the old interface and all of the new one.
    void adapterMadeAnewBetweenTwoReadings() {
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::NamespacePair& link = scene.link;
        test::CountingMachine& machine = scene.machine;
        const int oldIndex = test::kernelIndex(link.a(), test::NamespacePair::countedEnd().name);

        test::CounterSession session(machine, link, u"root"_s, u"1"_s);
        const test::CounterSession::Counting counting = session.startCounting(scene.traffic);
        QVERIFY(counting.started());
        QVERIFY(scene.flow(1500));
        const qint64 oldEnd = scene.traffic.now().bytes;
        // The old interface is read once more after the traffic, before brimlet stops: what
        // crossed it after its last reading could not be counted by anyone.
        const QDateTime trafficEnded = QDateTime::currentDateTime();
        QTRY_VERIFY_WITH_TIMEOUT(session.countedSince(trafficEnded), 10000);

        QVERIFY(signal(session, SIGSTOP));
        QVERIFY(test::runIp({u"-n"_s, link.a(), u"link"_s, u"del"_s, test::NamespacePair::countedEnd().name}));
        QVERIFY(link.joinQuietly(test::NamespacePair::countedEnd(), test::NamespacePair::farEnd()));
        const int newIndex = test::kernelIndex(link.a(), test::NamespacePair::countedEnd().name);
        QVERIFY(newIndex > 0 && newIndex != oldIndex);
        test::NetnsTraffic made(link.a(), test::NamespacePair::countedEnd().name,
                                test::NamespacePair::farEnd().address);
        QVERIFY(made.started());
        made.pace(1000000);
        QTest::qWait(3000);
        const qint64 newWhileStopped = made.stop().bytes;
        QVERIFY2(newWhileStopped > oldEnd, "the new interface must carry more than the old one's last reading");
        QVERIFY(signal(session, SIGCONT));

        made.pace(1000000);
        QTest::qWait(1000);
        const test::NetnsTraffic::Sample quiet = made.stop();
        QVERIFY(quiet.ms != 0);
        const qint64 newEnd = quiet.bytes;
        QVERIFY(session.end());

        const qint64 least = oldEnd - counting.after + newEnd;
        const qint64 most = oldEnd - counting.before + newEnd;
        const qint64 stored = machine.storedBytes();
        qInfo("old interface (index %d): %lld bytes at its last reading; new one (index %d): %lld bytes while "
              "brimlet was stopped, %lld in all; stored %lld, the kernel counted %lld to %lld",
              oldIndex, static_cast<long long>(oldEnd), newIndex, static_cast<long long>(newWhileStopped),
              static_cast<long long>(newEnd), static_cast<long long>(stored), static_cast<long long>(least),
              static_cast<long long>(most));
        QCOMPARE(machine.rows().size(), 1);
        QVERIFY(stored >= least && stored <= most);
    }

    // Two adapters of one model, traffic on both. Stored under the model name alone, as
    // earlier versions stored it, the name fits both: neither is counted, and the log names
    // them so that an administrator chooses again. Stored under the second's description, the
    // second is counted and nothing of the first.
    void storedNameOfTwoAdapters_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("counted");
        QTest::newRow("the model name alone") << model << false;
        QTest::newRow("the second's description") << model + u" (kvvx)"_s << true;
    }
    void storedNameOfTwoAdapters() {
        QFETCH(QString, stored);
        QFETCH(bool, counted);
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::NamespacePair& link = scene.link;
        test::CountingMachine& machine = scene.machine;
        QVERIFY(link.joinQuietly(second, secondFar));
        test::NetnsTraffic secondTraffic(link.a(), second.name, secondFar.address);
        QVERIFY(secondTraffic.started());
        QVERIFY(describeByModel(machine, link.a(), test::NamespacePair::countedEnd().name));
        QVERIFY(describeByModel(machine, link.a(), second.name));
        machine.setMonitoredConnection(stored);
        QVERIFY(machine.writeFile(u"brimlet.log"_s, {}));

        const QString unclear = u"[T_dm.LoadSettings] The monitored connection \"%1\" is not the description of one "
                                "adapter; it fits \"%1 (kvva)\", \"%1 (kvvx)\". None of them is counted until a "
                                "connection is chosen again"_s.arg(model);
        test::CounterSession session(machine, link, u"root"_s, u"1"_s);
        test::CounterSession::Counting counting;
        if (counted) {
            counting = session.startCounting(secondTraffic);
            QVERIFY(counting.started());
        } else {
            QVERIFY(session.start());
            QTRY_VERIFY_WITH_TIMEOUT(QString::fromLocal8Bit(machine.readFile(u"brimlet.log"_s)).contains(unclear),
                                     30000);
        }
        scene.traffic.pace(500000);
        secondTraffic.pace(1000000);
        QTest::qWait(3000);
        const test::NetnsTraffic::Sample firstQuiet = scene.traffic.stop();
        const test::NetnsTraffic::Sample secondQuiet = secondTraffic.stop();
        QVERIFY(firstQuiet.ms != 0 && secondQuiet.ms != 0);
        const qint64 firstEnd = firstQuiet.bytes;
        const qint64 secondEnd = secondQuiet.bytes;
        QVERIFY(session.end());

        const qint64 storedBytes = machine.storedBytes();
        const QString log = QString::fromLocal8Bit(machine.readFile(u"brimlet.log"_s));
        qInfo("first adapter: %lld bytes, second: %lld; stored %lld; log: %s", static_cast<long long>(firstEnd),
              static_cast<long long>(secondEnd), static_cast<long long>(storedBytes), qPrintable(log.trimmed()));
        QCOMPARE(log.contains(unclear), !counted);
        if (!counted) {
            QCOMPARE(machine.rows().size(), 0);
            return;
        }
        QCOMPARE(machine.rows().size(), 1);
        QVERIFY(storedBytes >= secondEnd - counting.after && storedBytes <= secondEnd - counting.before);
    }
};

QTEST_GUILESS_MAIN(TestAdapterNetns)
#include "tst_adapter_netns.moc"
