// The report page over years of history: a table of a million session blocks (ten years,
// about 274 a day) read, grouped and summed for each view, and the page's grid opened on it
// and switched between the views, fully expanded each time, as the user sees it.

#include "SessionTableFixture.h"
#include "counter_app/core/report/SessionReport.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "counter_app/gui/report/OptionsReportPage.h"
#include "counter_app/gui/report/SessionReportGrid.h"
#include "counter_app/gui/report/SessionReportModel.h"
#include "platform/fake/FakeDialogs.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kv;

namespace {

constexpr qint64 tableRows = 1000000;
const QDate firstDay(2000, 1, 3);
const QDate lastDay = firstDay.addYears(10);

// The rows spread evenly over the days, each day's columns worked out once.
void tenYears(bench::TableFiller& table) {
    const QString duration = QStringLiteral("00:04:00.000");
    const qint64 days = firstDay.daysTo(lastDay);
    qint64 id = 0;
    for (qint64 day = 0; day < days; ++day) {
        const QDate date = firstDay.addDays(day);
        const BlockDate columns = BlockDate::decode(date);
        const qint64 until = tableRows * (day + 1) / days;
        const qint64 perDay = until - id;
        for (qint64 n = 0; id < until; ++n) {
            ++id;
            const qint64 second = n * 86400 / perDay;
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.000", date.year(), date.month(), date.day(),
                          int(second / 3600), int(second / 60 % 60), int(second % 60));
            const qint64 in = 100000 + id % 5000000;
            const qint64 out = 10000 + id % 700000;
            table.add(id, id, QString::fromLatin1(text), duration, columns, in, out);
        }
    }
}

// Resident memory in megabytes.
double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

// The store over ten years of blocks, opened as at the program's start; built once.
bench::SessionStoreFixture& fixture() {
    static bench::SessionStoreFixture f(QDateTime(lastDay, QTime(12, 0)), tenYears);
    return f;
}

void BM_ReadRows(benchmark::State& state) {
    SqliteDatabase& db = fixture().store->database();
    for (auto _ : state) {
        Result<SessionReportRows> rows = SessionReportRows::read(db);
        benchmark::DoNotOptimize(rows);
        if (!rows || rows->size() != std::size_t(tableRows))
            state.SkipWithError("the table did not read");
    }
    state.counters["rows"] = double(tableRows);
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);

// Read, date order, and the week view's groups and sums: the report's part of opening.
void BM_LoadReport(benchmark::State& state) {
    SqliteDatabase& db = fixture().store->database();
    for (auto _ : state) {
        SessionReport report;
        if (!report.load(db))
            state.SkipWithError("the table did not read");
        benchmark::DoNotOptimize(report.groups(0).data());
    }
}
BENCHMARK(BM_LoadReport)->Unit(benchmark::kMillisecond);

// Sorting and summing a million rows for one view (0 day, 1 week, 2 month, 3 year).
void BM_GroupView(benchmark::State& state) {
    SessionReport report;
    (void)report.load(fixture().store->database());
    const int view = int(state.range(0));
    for (auto _ : state) {
        report.setView(view);
        benchmark::DoNotOptimize(report.groups(report.levelCount() - 1).data());
    }
    std::size_t groups = 0;
    for (int level = 0; level < report.levelCount(); ++level)
        groups += report.groups(level).size();
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_GroupView)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The page as at the end of the data module's creation: the table read, the grid built,
// every group opened, the newest block made current.
void BM_OpenPage(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture();
    double grown = 0;
    for (auto _ : state) {
        const double before = residentMb();
        auto page = std::make_unique<OptionsReportPage>();
        page->resize(437, 312);
        page->attach(*f.store, f.fakes.dialogs(), ByteFormatter::counterUnits());
        benchmark::DoNotOptimize(page->grid().currentIndex());
        state.PauseTiming(); // not the measuring, nor the page's destruction
        grown = std::max(grown, residentMb() - before);
        page.reset();
        state.ResumeTiming();
    }
    // What the open page holds: the columns, the orders, the grid's rows.
    state.counters["memory_mb"] = grown;
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond);

// A choice in the page's view list: regrouped, every group opened, the first row current;
// then the shown part of the grid painted.
void BM_SwitchPageView(benchmark::State& state) {
    bench::SessionStoreFixture& f = fixture();
    OptionsReportPage page;
    page.resize(437, 312);
    page.attach(*f.store, f.fakes.dialogs(), ByteFormatter::counterUnits());
    page.show();
    QCoreApplication::processEvents();
    const int view = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        page.coboxViewChange(view == 1 ? 0 : 1); // from another view each time
        state.ResumeTiming();
        page.coboxViewChange(view);
        benchmark::DoNotOptimize(page.grid().viewport()->grab());
    }
}
BENCHMARK(BM_SwitchPageView)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    std::fprintf(stderr, "building a table of %lld rows ...\n", tableRows);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
