// The built brimlet counting real traffic inside a network namespace of its own while the
// user's data folder, where the running block's journal lives, and the shared folder of the
// table fill up: its stored bytes compared with the kernel's counters of the interface.
// Needs root and iproute2; skipped otherwise.

#include "tests/counter/doubles/CountingMachine.h"
#include "tests/support/files/SmallFileSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <unistd.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {
constexpr qint64 bytesPerSecond = 1000000;
// What a killed process may lose, by the journal's pace: three ticks, with room for late ones.
constexpr qint64 mostLostMs = 5000;
// Room for the journals, or for the table, its backup and their log files, until filled.
constexpr qint64 dataFolderBytes = 256 * 1024;
constexpr qint64 sharedFolderBytes = 1024 * 1024;

// The counting scene with the user's data folder and, where asked, the shared folder, each
// on a small file system of its own that the test fills and empties.
struct FullDiskScene {
    explicit FullDiskScene(bool sharedToo) {
        const QString dataFolder = scene.machine.path(u"users/root/data"_s);
        QDir().mkpath(dataFolder);
        data = std::make_unique<test::SmallFileSystem>(dataFolderBytes, dataFolder);
        if (sharedToo) {
            QDir().mkpath(scene.machine.dbFolder());
            shared = std::make_unique<test::SmallFileSystem>(sharedFolderBytes, scene.machine.dbFolder());
        }
    }
    bool disksReady() const { return data->isReady() && (!shared || shared->isReady()); }
    bool fill() { return data->fill() && (!shared || shared->fill()); }
    void makeRoom() {
        data->makeRoom();
        if (shared)
            shared->makeRoom();
    }
    // The next session's start, which stores what the last one left, and its end.
    bool storedAtNextStart() {
        test::CounterSession next(scene.machine, scene.link, u"root"_s, u"1"_s);
        if (!next.start())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!(next.journals().isEmpty() && !scene.machine.rows().isEmpty()) && waited.elapsed() < 30000)
            QTest::qWait(100);
        return next.end() && next.journals().isEmpty();
    }

    test::CountingScene scene; // first: the small file systems are made after its namespaces
    std::unique_ptr<test::SmallFileSystem> data;
    std::unique_ptr<test::SmallFileSystem> shared;
};
} // namespace

class TestStoreFullDisk final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("needs root to make network namespaces and small file systems");
        if (!test::haveTool("ip"))
            QSKIP("needs iproute2 (ip)");
    }

    // The data folder fills while brimlet counts, and the process is killed: its block comes
    // back at the next start with all but the last seconds of it, as it would have with its
    // journal. Room may come back before the kill; the block is then stored once.
    void dataFolderFullWhenKilled_data() {
        QTest::addColumn<bool>("roomBeforeKill");
        QTest::newRow("killed while full") << false;
        QTest::newRow("killed after room came back") << true;
    }
    void dataFolderFullWhenKilled() {
        QFETCH(bool, roomBeforeKill);
        FullDiskScene disks(false);
        QVERIFY(disks.scene.ready());
        if (!disks.disksReady())
            QSKIP(qPrintable(disks.data->reason()));
        test::CountingScene& scene = disks.scene;
        test::NetnsTraffic& traffic = scene.traffic;

        test::CounterSession session(scene.machine, scene.link, u"root"_s, u"1"_s);
        const test::CounterSession::Counting counting = session.startCounting(traffic);
        QVERIFY(counting.started());
        traffic.pace(bytesPerSecond);
        QTest::qWait(3000);
        QVERIFY(disks.fill());
        QTest::qWait(8000);
        if (roomBeforeKill) {
            disks.makeRoom();
            QTest::qWait(5000);
        }
        const qint64 killedAt = session.kill();
        traffic.pace(0);
        disks.makeRoom();

        QVERIFY(disks.storedAtNextStart());

        const QList<test::StoredRow> rows = scene.machine.rows();
        QCOMPARE(rows.size(), 1);
        const qint64 counted = traffic.bytesBy(killedAt) - counting.before;
        const qint64 stored = rows.first().sum;
        const qint64 lostMs = killedAt - traffic.reached(counting.before + stored);
        qInfo("%lld of %lld bytes stored, %lld bytes (%lld ms) lost", static_cast<long long>(stored),
              static_cast<long long>(counted), static_cast<long long>(counted - stored),
              static_cast<long long>(lostMs));
        QVERIFY(stored <= counted);
        QVERIFY2(lostMs <= mostLostMs, qPrintable(u"%1 ms lost"_s.arg(lostMs)));
    }

    // Both the data folder and the shared folder full when the session ends: the block that
    // has room nowhere is lost, and the log says how many bytes. Once there is room again
    // the next start stores what its journal kept before the folders filled, and no byte is
    // counted twice or lost without a word.
    void bothFoldersFullAtTheEnd() {
        FullDiskScene disks(true);
        QVERIFY(disks.scene.ready());
        if (!disks.disksReady())
            QSKIP(qPrintable(disks.data->reason()));
        test::CountingScene& scene = disks.scene;
        test::NetnsTraffic& traffic = scene.traffic;
        QVERIFY(scene.machine.writeFile(u"brimlet.log"_s, {})); // the program logs where this is

        test::CounterSession session(scene.machine, scene.link, u"root"_s, u"1"_s);
        const test::CounterSession::Counting counting = session.startCounting(traffic);
        QVERIFY(counting.started());
        QVERIFY(scene.flow(3000));
        QVERIFY(disks.fill());
        QVERIFY(scene.flow(5000));
        const qint64 end = traffic.now().bytes;
        QVERIFY(session.end());

        const QString logged = QString::fromLocal8Bit(scene.machine.readFile(u"brimlet.log"_s));
        const QRegularExpressionMatch loss =
            QRegularExpression(u"; (\\d+) bytes of the session block begun [^\\r\\n]* are kept on no disk"_s)
                .match(logged);
        QVERIFY2(loss.hasMatch(), qPrintable(logged));
        const qint64 lost = loss.captured(1).toLongLong();

        disks.makeRoom();
        QVERIFY(disks.storedAtNextStart());

        const qint64 stored = scene.machine.storedBytes();
        qInfo("%lld bytes stored, %lld logged as lost; the kernel counted %lld to %lld", static_cast<long long>(stored),
              static_cast<long long>(lost), static_cast<long long>(end - counting.after),
              static_cast<long long>(end - counting.before));
        QCOMPARE(scene.machine.rows().size(), 1);
        QVERIFY(lost > 0);
        QVERIFY(stored + lost >= end - counting.after && stored + lost <= end - counting.before);
    }
};

QTEST_GUILESS_MAIN(TestStoreFullDisk)
#include "tst_store_fulldisk.moc"
