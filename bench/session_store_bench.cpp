// The session store on large tables: the week and month sums over a million rows (ten
// years of blocks); one block write as the tick sees it (the row, with the backup copy
// handed to the store's thread) and with its copy waited for, at ten thousand and at a
// million rows; the copy and the row alone; the start's part of the store and the full
// verification that follows it on the store's thread; and the running block's journal.

#include "SessionTableFixture.h"
#include "counter_app/core/store/CarriedRows.h"
#include "counter_app/core/store/SessionRepair.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

using namespace kv;

namespace {

const QDateTime firstBlock(QDate(2000, 1, 3), QTime(0, 0));
const QDateTime midRange(QDate(2005, 6, 15), QTime(12, 0)); // a Wednesday, well inside the ten years

// The running block's traffic, as the monitoring hands it over.
const RunningTotals runningBlock{123456789, 9876543};

// `rows` blocks spread evenly over ten years.
void tenYears(bench::TableFiller& table, qint64 rows) {
    bench::spreadBlocks(table, firstBlock, firstBlock.addYears(10), rows);
}

// A store over a table of `rows` blocks, built once per size, its first block running.
bench::SessionStoreFixture& fixture(qint64 rows) {
    static std::map<qint64, std::unique_ptr<bench::SessionStoreFixture>> fixtures;
    auto& f = fixtures[rows];
    if (!f) {
        f = std::make_unique<bench::SessionStoreFixture>(midRange,
                                                         [rows](bench::TableFiller& table) { tenYears(table, rows); });
        f->store->ContinueNumbering();
        f->store->NewSessionBlock(midRange);
    }
    return *f;
}

// SQLite's plan for a statement, for the label: the sums must read their index alone.
std::string planOf(SqliteDatabase& db, const char* sql) {
    SqliteStatement explain(db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str());
    std::string plan;
    for (Result<bool> row = explain.step(); row && *row; row = explain.step())
        plan += (plan.empty() ? "" : "; ") + explain.textAt(3).toStdString();
    return plan;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_MonthSums(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    SessionTable table(f.store->database());
    for (auto _ : state)
        benchmark::DoNotOptimize(table.monthSums(midRange.date()).value().sum);
    state.SetLabel(planOf(f.store->database(), "SELECT SUM(sumbytes), SUM(inbytes), SUM(outbytes) FROM sessions"
                                               " WHERE blockmonth = ?1 AND blockdate >= ?2 AND blockdate < ?3"));
}

void BM_WeekSums(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    SessionTable table(f.store->database());
    const BlockDate d = BlockDate::decode(midRange.date());
    for (auto _ : state)
        benchmark::DoNotOptimize(table.weekSums(d.year, d.month, d.week).value().sum);
    state.SetLabel(planOf(f.store->database(), "SELECT SUM(sumbytes), SUM(inbytes), SUM(outbytes) FROM sessions"
                                               " WHERE blockyear = ?1 AND blockmonth = ?2 AND blockweek = ?3"));
}

// Both statements, as the data module runs them after each block.
void BM_CalculateSums(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    for (auto _ : state) {
        f.store->CalculateSums();
        benchmark::DoNotOptimize(f.store->FMonthSum);
    }
}

// One block as the tick writes it: the row's transaction, the copy handed over. The blocks
// follow each other closely, so most rows are written while the copy of the one before
// runs; max_ms is the longest tick.
void BM_WriteBlock(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.fakes.clock().advanceSecs(600);
        f.store->WriteSessionBlock(runningBlock);
        f.store->NewSessionBlock(f.fakes.clock().now());
        longest = std::max(longest, msSince(start));
    }
    f.store->finishBackgroundWork();
    state.counters["max_ms"] = longest;
    state.counters["backup_MB"] = static_cast<double>(QFileInfo(f.store->files().backup()).size()) / 1e6;
}

// The same with the copy waited for: how long the backup lags behind a written row.
void BM_WriteBlockAndCopy(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    for (auto _ : state) {
        f.fakes.clock().advanceSecs(600);
        f.store->WriteSessionBlock(runningBlock);
        f.store->NewSessionBlock(f.fakes.clock().now());
        f.store->finishBackgroundWork();
    }
}

// The row's transaction alone (synced to disk).
void BM_WriteRowOnly(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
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
    bench::SessionStoreFixture& f = fixture(state.range(0));
    f.store->finishBackgroundWork();
    for (auto _ : state)
        (void)SessionRepair::backup(f.store->database(), f.store->files().backup(), 1500);
}

// The start's part of the store, as the data module's creation runs it: the store opened
// (the header and schema read; the full check handed to the store's thread), the sums, the
// numbering, the first block. The store's end, which waits for the check, is not counted.
void BM_OpenStore(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    f.store->finishBackgroundWork();
    for (auto _ : state) {
        std::unique_ptr<SessionStore> store = f.openStore();
        store->CalculateSums();
        store->ContinueNumbering();
        store->NewSessionBlock(midRange);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

// The full verification (PRAGMA integrity_check) of the whole table, now on the store's
// thread after the start.
void BM_IntegrityCheck(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->database().integrityProblems().value().size());
}

// The one start that finds a table of an earlier version without the sums' indexes
// builds them.
void BM_AddSumIndexes(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        (void)f.store->database().exec("DROP INDEX month_sums; DROP INDEX week_sums");
        state.ResumeTiming();
        (void)SessionTable(f.store->database()).addSumIndexes();
    }
}

// PRAGMA quick_check, the cheaper check SQLite offers: it still reads every page.
void BM_QuickCheck(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    for (auto _ : state) {
        SqliteStatement check(f.store->database(), "PRAGMA quick_check");
        benchmark::DoNotOptimize(check.step().ok());
    }
}

// The tick's call while the journal is fresh: the steady state, with the clock standing
// still (moving a local-time clock costs more than the call itself).
void BM_KeepRunningBlockFresh(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(10000);
    f.fakes.clock().advanceSecs(120);
    f.store->keepRunningBlock(runningBlock);
    for (auto _ : state)
        f.store->keepRunningBlock(runningBlock);
}

// The refresh that happens every third tick: a small file written beside the journal and
// renamed over it.
void BM_KeepRunningBlockRefresh(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(10000);
    for (auto _ : state) {
        f.fakes.clock().advanceSecs(3);
        f.store->keepRunningBlock(runningBlock);
    }
}

// The refresh that happens once a minute: the same, put on the disk (file and folder synced).
void BM_KeepRunningBlockSynced(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(10000);
    for (auto _ : state) {
        f.fakes.clock().advanceSecs(60);
        f.store->keepRunningBlock(runningBlock);
    }
}

} // namespace

// What a refresh adds when the copy is not the one its thread left last (the first refresh of
// a run, or one after another instance's): every row of the copy looked up in the table, here
// an up-to-date copy that lacks nothing.
void BM_LackingRowsCheck(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture(state.range(0));
    f.store->finishBackgroundWork();
    const QString backup = f.store->files().backup();
    (void)SessionRepair::backup(f.store->database(), backup, 1500);
    SqliteDatabase copy;
    (void)copy.open(backup, SqliteDatabase::OpenMode::ReadWrite, 1500);
    for (auto _ : state) {
        const Result<qint64> carried = CarriedRows::carry(copy, f.store->database());
        if (!carried || *carried != 0)
            state.SkipWithError("the copy should lack nothing");
    }
}

BENCHMARK(BM_KeepRunningBlockFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeepRunningBlockRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeepRunningBlockSynced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthSums)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekSums)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateSums)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBlock)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteBlockAndCopy)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteRowOnly)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BackupRefresh)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LackingRowsCheck)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenStore)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IntegrityCheck)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuickCheck)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddSumIndexes)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
