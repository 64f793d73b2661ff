// The built brimlet counting real traffic inside a network namespace of its own, its stored
// bytes compared with the kernel's counters of the interface: the table file deleted or
// replaced (by an older copy too) while it runs, SIGKILL at random moments, and two sessions
// of one user at once.
// Needs root and iproute2; skipped otherwise.

#include "tests/counter/doubles/CountingMachine.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {
// A steady stream the link carries with ease; what a second of it is, is what a second of
// counting is worth.
constexpr qint64 bytesPerSecond = 1000000;
// What a killed process may lose, by the journal's pace: three ticks, with room for late ones.
constexpr qint64 mostLostMs = 5000;
} // namespace

class TestStoreNetns final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (const QString why = test::whyNoNamespaces(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // The table file deleted, moved away or replaced while brimlet counts, or put back from
    // an older copy between two runs: the last session's block is stored in the file at the
    // path, with every block before it, byte for byte as the kernel counted; its backup holds
    // the same rows.
    void tableReplacedWhileCounting_data() {
        // The shell's command on the table, its backup and their older copies.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("betweenRuns");
        QTest::newRow("deleted") << u"rm -f {table}"_s << false;
        QTest::newRow("moved away") << u"mv -f {table} {table}.gone"_s << false;
        QTest::newRow("replaced by a copy") << u"cp {table} {table}.copy && mv -f {table}.copy {table}"_s << false;
        QTest::newRow("replaced by an older copy") << u"mv -f {table}.older {table}"_s << false;
        QTest::newRow("replaced with its backup by older copies")
            << u"mv -f {table}.older {table} && mv -f {backup}.older {backup}"_s << false;
        QTest::newRow("older copy put back between runs") << u"mv -f {table}.older {table}"_s << true;
    }
    void tableReplacedWhileCounting() {
        QFETCH(QString, command);
        QFETCH(bool, betweenRuns);
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::NamespacePair& link = scene.link;
        test::NetnsTraffic& traffic = scene.traffic;
        test::CountingMachine& machine = scene.machine;
        const QString data = machine.database();
        const QString backup = data + u".old"_s;
        const QString trouble =
            QString(command).replace(u"{table}"_s, u"'%1'"_s.arg(data)).replace(u"{backup}"_s, u"'%1'"_s.arg(backup));
        const auto cause = [&](const QString& shell) {
            return QProcess::execute(u"sh"_s, {u"-c"_s, shell}) == 0;
        };

        qint64 least = 0; // what the blocks counted at least, and at most
        qint64 most = 0;
        // The older copies are taken after the first run and lack the second run's block.
        const bool older = command.contains(u".older"_s);
        const int runs = older ? 3 : 2;
        for (int run = 0; run < runs; ++run) {
            if (run == runs - 1 && betweenRuns)
                QVERIFY(cause(trouble));
            test::CounterSession session(machine, link, u"root"_s, u"1"_s);
            const test::CounterSession::Counting counting = session.startCounting(traffic);
            QVERIFY(counting.started());
            QVERIFY(scene.flow(2000));
            if (run == runs - 1 && !betweenRuns) {
                QVERIFY(cause(trouble));
                QVERIFY(scene.flow(2000));
            }
            const qint64 end = traffic.now().bytes;
            QVERIFY(session.end());
            least += end - counting.after;
            most += end - counting.before;
            if (run == 0 && older)
                QVERIFY(cause(u"cp '%1' '%1.older' && cp '%2' '%2.older'"_s.arg(data, backup)));
        }
        const qint64 stored = machine.storedBytes();
        qInfo("stored %lld bytes, its backup %lld; the kernel counted %lld to %lld", stored,
              test::storedTotals(backup).sum, least, most);
        QCOMPARE(machine.rows().size(), runs);
        QVERIFY(stored >= least && stored <= most);
        const test::Totals copied = test::storedTotals(backup);
        QCOMPARE(copied.rows, runs);
        QCOMPARE(copied.sum, stored);
    }

    // SIGKILL at random moments of a few minutes of steady traffic: each killed run's block
    // comes back at the next start with all but the last seconds of it. KV_KILLS sets how
    // many (20 unless given), KV_TEST_SEED replays a run.
    void killedWhileCounting() {
        bool given = false;
        const int wanted = qEnvironmentVariable("KV_KILLS").toInt(&given);
        const int kills = given && wanted > 0 ? wanted : 20;
        const quint32 fromEnvironment = qEnvironmentVariable("KV_TEST_SEED").toUInt(&given);
        const quint32 seed = given ? fromEnvironment : QRandomGenerator::global()->generate();
        qInfo("seed %u (KV_TEST_SEED=%u replays it)", seed, seed);
        QRandomGenerator random(seed);
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::NamespacePair& link = scene.link;
        test::NetnsTraffic& traffic = scene.traffic;
        test::CountingMachine& machine = scene.machine;

        struct Kill {
            qint64 before = 0; // the kernel's bytes before the run counted anything
            qint64 at = 0;     // the moment of the kill
            int afterMs = 0;   // how long the traffic had run
        };
        QList<Kill> done;
        test::CounterSession session(machine, link, u"root"_s, u"1"_s);
        for (int i = 0; i < kills; ++i) {
            Kill kill;
            const test::CounterSession::Counting counting = session.startCounting(traffic);
            QVERIFY(counting.started());
            kill.before = counting.before;
            kill.afterMs = random.bounded(3000, 12000);
            traffic.pace(bytesPerSecond);
            QTest::qWait(kill.afterMs);
            kill.at = session.kill();
            // The next run's count starts from a link that is quiet.
            QVERIFY(traffic.stop().ms != 0);
            done.append(kill);
        }
        // The last killed run's block is taken over by one more start.
        QVERIFY(session.start());
        QTRY_VERIFY_WITH_TIMEOUT(machine.rows().size() == kills, 30000);
        QVERIFY(session.end());

        const QList<test::StoredRow> rows = machine.rows();
        QCOMPARE(rows.size(), kills);
        qint64 worstMs = 0;
        qint64 worstBytes = 0;
        qint64 lostBytes = 0;
        qint64 countedBytes = 0;
        for (int i = 0; i < kills; ++i) {
            const Kill& kill = done.at(i);
            const qint64 counted = traffic.bytesBy(kill.at) - kill.before;
            const qint64 stored = rows.at(i).sum;
            QVERIFY2(stored <= counted, qPrintable(u"kill %1: %2 stored of %3"_s.arg(i).arg(stored).arg(counted)));
            // The latest the stored bytes can have been taken: when the kernel had counted them.
            const qint64 lostMs = kill.at - traffic.reached(kill.before + stored);
            qInfo("kill %d after %d ms of traffic: %lld of %lld bytes stored, %lld bytes (%lld ms) lost", i,
                  kill.afterMs, static_cast<long long>(stored), static_cast<long long>(counted),
                  static_cast<long long>(counted - stored), static_cast<long long>(lostMs));
            QVERIFY2(lostMs <= mostLostMs, qPrintable(u"kill %1 lost %2 ms"_s.arg(i).arg(lostMs)));
            worstMs = std::max(worstMs, lostMs);
            worstBytes = std::max(worstBytes, counted - stored);
            lostBytes += counted - stored;
            countedBytes += counted;
        }
        qInfo("%d kills: worst loss %lld bytes (%lld ms of counting); %lld of %lld bytes lost in all (%.1f %%)", kills,
              static_cast<long long>(worstBytes), static_cast<long long>(worstMs), static_cast<long long>(lostBytes),
              static_cast<long long>(countedBytes), 100.0 * double(lostBytes) / double(countedBytes));
    }

    // Two sessions of one user (one home, two runtime folders) count at once. Neither
    // stores the other's running block, the normal end of one leaves the other's journal,
    // and the block of the one that is then killed comes back at the next start.
    void twoSessionsOfOneUser() {
        test::CountingScene scene;
        QVERIFY(scene.ready());
        test::NamespacePair& link = scene.link;
        test::NetnsTraffic& traffic = scene.traffic;
        test::CountingMachine& machine = scene.machine;

        test::CounterSession first(machine, link, u"root"_s, u"1"_s);
        const test::CounterSession::Counting firstCounting = first.startCounting(traffic);
        QVERIFY(firstCounting.started());
        QVERIFY(scene.flow(4000));

        test::CounterSession second(machine, link, u"root"_s, u"2"_s);
        const test::CounterSession::Counting secondCounting = second.startCounting(traffic);
        QVERIFY(secondCounting.started());
        QCOMPARE(second.journals().size(), 2);
        QCOMPARE(machine.rows().size(), 0); // the first session's block runs on
        QVERIFY(scene.flow(4000));

        const qint64 firstEnd = traffic.now().bytes;
        QVERIFY(first.end());
        QCOMPARE(machine.rows().size(), 1);
        QCOMPARE(second.journals().size(), 1); // the second session's block, still running
        QVERIFY(scene.flow(2000));
        const qint64 killed = second.kill();

        test::CounterSession third(machine, link, u"root"_s, u"1"_s);
        QVERIFY(third.start());
        QTRY_COMPARE_WITH_TIMEOUT(machine.rows().size(), 2, 20000);
        QVERIFY(third.end());

        const QList<test::StoredRow> rows = machine.rows();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0).sum >= firstEnd - firstCounting.after && rows.at(0).sum <= firstEnd - firstCounting.before);
        const qint64 secondCounted = traffic.bytesBy(killed) - secondCounting.before;
        QVERIFY(rows.at(1).sum <= secondCounted);
        QVERIFY(killed - traffic.reached(secondCounting.before + rows.at(1).sum) <= mostLostMs);
        qInfo("first session: %lld bytes stored; second: %lld of %lld", static_cast<long long>(rows.at(0).sum),
              static_cast<long long>(rows.at(1).sum), static_cast<long long>(secondCounted));
    }
};

QTEST_GUILESS_MAIN(TestStoreNetns)
#include "tst_store_netns.moc"
