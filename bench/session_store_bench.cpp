// The session store on large tables: the week and month sums over a million rows (ten
// years of blocks), and one block write with the refresh of its backup copy at ten
// thousand and at a million rows, split into the row's transaction and the copy; the
// start's verification, and the running block's journal.

#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/store/SessionStoreHost.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

using namespace kv;

namespace {

const QDateTime firstBlock(QDate(2000, 1, 3), QTime(0, 0));
const QDateTime midRange(QDate(2005, 6, 15), QTime(12, 0)); // a Wednesday, well inside the ten years

class Host final : public SessionStoreHost, public ErrorLog {
public:
    bool IsConnected() const override { return true; }
    qint64 currentInTotal() const override { return 123456789; }
    qint64 currentOutTotal() const override { return 9876543; }
    void resetCurrentCounter(const QDateTime&) override {}
    void SendAlert(const QString&, const QString&, bool) override {}
    QString message(const char*) const override { return {}; }
    void LogError(const QString& message) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
};

// A store over a table of `rows` blocks, spread evenly over ten years, built once per size.
struct Fixture {
    explicit Fixture(qint64 rows) {
        fakes.folders().setRoot(dir.path());
        fakes.clock().set(midRange);
        const QString folder = SessionStore::databaseFolder(fakes.folders(), 8);
        QDir().mkpath(folder);
        build(folder + QStringLiteral("/sessions.dat"), rows);
        store = std::make_unique<SessionStore>(fakes.platform(), host, host, 8);
        store->OpenStore();
        store->ContinueNumbering();
        store->NewSessionBlock();
    }

    static void build(const QString& path, qint64 rows) {
        SqliteDatabase db;
        (void)db.open(path, SqliteDatabase::OpenMode::Create, 1500);
        (void)db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF");
        (void)SessionTable(db).create();
        // The table's own write takes a transaction a row; one for all builds it faster.
        (void)db.exec("BEGIN");
        SqliteStatement insert(db, "INSERT INTO sessions VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        const qint64 spanSecs = firstBlock.secsTo(firstBlock.addYears(10));
        for (qint64 i = 1; i <= rows; ++i) {
            SessionBlock b;
            b.id = b.sessionId = i;
            b.start = firstBlock.addSecs(spanSecs * (i - 1) / rows);
            b.end = b.start.addSecs(240);
            b.inBytes = 1000 + i % 5000;
            b.outBytes = 100 + i % 700;
            const BlockDate d = b.date();
            insert.bind(1, b.id).bind(2, b.sessionId).bind(3, b.sessionBlock).bind(4, b.blockdateText());
            insert.bind(5, b.blockdurationText()).bind(6, d.year).bind(7, d.month).bind(8, d.week).bind(9, d.day);
            insert.bind(10, b.inBytes).bind(11, b.outBytes).bind(12, b.sumBytes());
            (void)insert.run();
            insert.reset();
        }
        (void)db.exec("COMMIT");
    }

    QTemporaryDir dir;
    fake::FakePlatform fakes;
    Host host;
    std::unique_ptr<SessionStore> store;
};

Fixture& fixture(qint64 rows) {
    static std::map<qint64, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[rows];
    if (!f)
        f = std::make_unique<Fixture>(rows);
    return *f;
}

void BM_MonthSums(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    SessionTable table(f.store->database());
    for (auto _ : state)
        benchmark::DoNotOptimize(table.monthSums(midRange.date()).value().sum);
}

void BM_WeekSums(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    SessionTable table(f.store->database());
    const BlockDate d = BlockDate::decode(midRange.date());
    for (auto _ : state)
        benchmark::DoNotOptimize(table.weekSums(d.year, d.month, d.week).value().sum);
}

// Both statements, as the data module runs them after each block.
void BM_CalculateSums(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    for (auto _ : state) {
        f.store->CalculateSums();
        benchmark::DoNotOptimize(f.store->FMonthSum);
    }
}

// One block as the tick writes it: the row's transaction, then the backup copy.
void BM_WriteBlock(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    for (auto _ : state) {
        f.fakes.clock().advanceSecs(600);
        f.store->WriteSessionBlock();
        f.store->NewSessionBlock();
    }
    state.counters["backup_MB"] = static_cast<double>(QFileInfo(f.store->files().backup()).size()) / 1e6;
}

// The row's transaction alone (synced to disk).
void BM_WriteRowOnly(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    SessionTable table(f.store->database());
    qint64 id = 100000000;
    for (auto _ : state) {
        SessionBlock b;
        b.id = b.sessionId = ++id;
        b.start = midRange;
        b.end = midRange.addSecs(60);
        b.inBytes = 1;
        (void)table.write(b);
    }
}

// The backup copy alone.
void BM_BackupRefresh(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    for (auto _ : state)
        (void)SessionRepair::backup(f.store->database(), f.store->files().backup(), 1500);
}

// The start's verification (PRAGMA integrity_check) of the whole table.
void BM_IntegrityCheck(benchmark::State& state) {
    Fixture& f = fixture(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->database().integrityProblems().value().size());
}

// The tick's call while the journal is fresh: the steady state, with the clock standing
// still (moving a local-time clock costs more than the call itself).
void BM_UpdateJournalFresh(benchmark::State& state) {
    Fixture& f = fixture(10000);
    f.fakes.clock().advanceSecs(120);
    f.store->UpdateJournal();
    for (auto _ : state)
        f.store->UpdateJournal();
}

// The refresh that happens once a minute: a small file written, synced and renamed.
void BM_UpdateJournalRefresh(benchmark::State& state) {
    Fixture& f = fixture(10000);
    for (auto _ : state) {
        f.fakes.clock().advanceSecs(60);
        f.store->UpdateJournal();
    }
}

} // namespace

BENCHMARK(BM_UpdateJournalFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateJournalRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthSums)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekSums)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateSums)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBlock)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteRowOnly)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BackupRefresh)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_IntegrityCheck)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
