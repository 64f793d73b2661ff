// The cost of one monitoring tick, and the proof that a tick in steady state allocates
// nothing: this program replaces the global operator new and counts every call made while
// a tick runs ("allocs_per_tick" must read 0). The data module's whole tick adds the
// running block's journal, written every third tick and put on the disk once a minute.

#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/monitor/MonitorEngine.h"
#include "counter_app/core/monitor/MonitorHost.h"
#include "counter_app/core/monitor/SessionBlockStore.h"
#include "counter_app/core/outputs/AlertChannel.h"
#include "counter_app/core/store/SessionStore.h"
#include "platform/InterfaceTable.h"
#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeRemoteAccess.h"
#include "platform/fake/FakeSystemInfo.h"
#include "platform/linux/PppdRemoteAccess.h"
#include "tests/support/counter/QuietAlertChannel.h"
#include "tests/support/counter/QuietMonitorHost.h"
#include "tests/support/counter/QuietSessionBlockStore.h"
#include "tests/support/counter/StderrLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

// Qt's strings and containers take their memory from malloc, not from operator new, so
// both are counted: operator new is replaced, and the C allocation functions are
// interposed over glibc's own (which they then call).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long long> g_allocations{0};

void count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* counted(std::size_t size, std::size_t alignment = 0) {
    count();
    if (size == 0)
        size = 1;
    void* p = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size) : __libc_malloc(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

extern "C" {
void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count();
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? 12 /* ENOMEM */ : 0;
}
void free(void* p) {
    __libc_free(p);
}
}

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return counted(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return counted(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}

namespace {
using kv::platform::InterfaceRow;

// The data module around the engine, doing nothing: only the tick itself is measured.
struct Engine {
    kv::test::QuietSessionBlockStore store;
    kv::test::QuietMonitorHost host;
    kv::test::QuietAlertChannel alerts;
    kv::MonitorEngine engine;

    explicit Engine(kv::platform::Platform& platform)
        : engine(platform, store, host, alerts) {
        engine.osVersionClass = kv::OSVersionClass::of(platform.system().versionRecord());
        store.monthTotal = 150 * 1048576LL;
        alerts.setDisplayDuration(5000);
        // Both alerts armed, neither due: the tick runs every check.
        engine.settings.FAlertOnline = true;
        engine.settings.FAlertOnlinetime = 999;
        engine.settings.FAlertLimit = true;
        engine.settings.FDownloadMonthVolume = 1000000;
        engine.settings.FAlertLimitVolume = 300;
    }
};

// Runs ticks and counts what they allocate; whatever moves the machine on between ticks
// is left out of the count.
template <typename Advance> void runTicks(benchmark::State& state, kv::MonitorEngine& engine, Advance advance) {
    for (int i = 0; i < 5; ++i) {
        advance();
        engine.timerMainTimer();
    }
    if (!engine.IsConnected())
        state.SkipWithError("the monitored connection was not taken");
    // Moving the machine on costs little next to a tick and is timed with it (pausing the
    // timer would cost more than it hides); the allocation count covers the tick alone.
    long long allocations = 0;
    for (auto _ : state) {
        advance();
        const long long before = g_allocations.load(std::memory_order_relaxed);
        engine.timerMainTimer();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(double(allocations) / double(state.iterations()), benchmark::Counter::kDefaults);
}

std::vector<InterfaceRow> eightInterfaces(bool dialUp) {
    const char* names[] = {"Software Loopback Interface 1",
                           "Intel(R) Ethernet Connection (7) I219-V",
                           "Intel(R) Wireless-AC 9560 160MHz",
                           "Realtek USB GbE Family Controller",
                           "Hyper-V Virtual Ethernet Adapter",
                           "TAP-Windows Adapter V9",
                           "Bluetooth Device (Personal Area Network)",
                           "WAN (PPP/SLIP) Interface"};
    std::vector<InterfaceRow> rows;
    for (std::uint32_t i = 0; i < 8; ++i) {
        InterfaceRow r;
        r.index = i + 1;
        r.type = i == 7 ? InterfaceRow::Ppp : InterfaceRow::EthernetCsmacd;
        r.speed = 1000000000;
        r.operStatus = InterfaceRow::Operational;
        r.description = QString::fromLatin1(names[i]);
        r.physAddrLen = 6;
        r.inOctets = 1000000ull * (i + 1);
        r.outOctets = 300000ull * (i + 1);
        rows.push_back(r);
    }
    if (!dialUp) {
        // Without a dial-up link the eighth interface is another adapter.
        rows.back().type = InterfaceRow::EthernetCsmacd;
        rows.back().description = QStringLiteral("Docker Bridge");
    }
    return rows;
}

void tickEightInterfaces(benchmark::State& state, bool dialUp) {
    kv::fake::FakePlatform fake;
    fake.interfaces().rows = eightInterfaces(dialUp);
    if (dialUp)
        fake.remoteAccess().connections = {
            {QStringLiteral("T-Online"), 4242, kv::platform::RemoteAccess::ConnectionState::Connected, false}};
    Engine e(fake.platform());
    e.engine.settings.FMonitorConnectionType = dialUp ? kv::MonitorSettings::DialUp : kv::MonitorSettings::Lan;
    e.engine.SetMonitorConnection(dialUp ? QStringLiteral("T-Online")
                                         : QStringLiteral("Intel(R) Ethernet Connection (7) I219-V"));
    // The fake clock stands still: a million ticks of a second each would reach the
    // online-time limit, and the alert it sends is no steady state. The real clock's cost
    // is in BM_TickLinuxTable.
    runTicks(state, e.engine, [&] {
        for (InterfaceRow& row : fake.interfaces().rows) {
            row.inOctets += 125000;
            row.outOctets += 20000;
        }
    });
}

void BM_TickEightInterfacesLan(benchmark::State& state) {
    tickEightInterfaces(state, false);
}
void BM_TickEightInterfacesDialUp(benchmark::State& state) {
    tickEightInterfaces(state, true);
}

// The same tick on this machine's real interface table and clock, watching the loopback
// interface.
void BM_TickLinuxTable(benchmark::State& state) {
    const auto platform = kv::platform::Platform::createLinux();
    std::vector<InterfaceRow> rows;
    QString loopback;
    if (platform->interfaces().read(rows)) {
        for (const InterfaceRow& row : rows) {
            if (row.type == InterfaceRow::SoftwareLoopback)
                loopback = row.description;
        }
    }
    Engine e(*platform);
    e.engine.SetMonitorConnection(loopback);
    state.counters["interfaces"] = double(rows.size());
    runTicks(state, e.engine, [] {});
}

// The data module's tick as it runs every second (T_dm::timerMainTimer): the monitoring's
// tick, then the running block's journal, on a store in a temporary folder. The clock moves
// a second a tick, so every third tick writes the journal (a small file written beside it
// and renamed over it) and every sixtieth puts it on the disk; the figures are the average
// over all of them. No alert is armed: a million seconds would reach its limit.
void BM_TickWithJournal(benchmark::State& state) {
    kv::fake::FakePlatform fake;
    QTemporaryDir root;
    fake.folders().setRoot(root.path());
    fake.interfaces().rows = eightInterfaces(false);
    Engine e(fake.platform());
    e.engine.settings.FAlertOnline = false;
    e.engine.settings.FAlertLimit = false;
    e.engine.SetMonitorConnection(QStringLiteral("Intel(R) Ethernet Connection (7) I219-V"));
    kv::test::StderrLog log;
    kv::SessionStore store(fake.platform(), log, kv::OSVersionClass::Version6);
    store.OpenStore();
    store.ContinueNumbering();
    store.NewSessionBlock(fake.clock().now());
    store.finishBackgroundWork();
    const auto advance = [&] {
        fake.clock().advanceSecs(1);
        for (InterfaceRow& row : fake.interfaces().rows) {
            row.inOctets += 125000;
            row.outOctets += 20000;
        }
    };
    for (int i = 0; i < 5; ++i) {
        advance();
        e.engine.timerMainTimer();
        store.keepRunningBlock(e.engine.runningTotals());
    }
    long long allocations = 0;
    for (auto _ : state) {
        advance();
        const long long before = g_allocations.load(std::memory_order_relaxed);
        e.engine.timerMainTimer();
        store.keepRunningBlock(e.engine.runningTotals());
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    if (!QFile::exists(store.journal().path()))
        state.SkipWithError("no journal was written");
    state.counters["allocs_per_tick"] =
        benchmark::Counter(double(allocations) / double(state.iterations()), benchmark::Counter::kDefaults);
}

// The dial-up query of a tick (once per dial-up row) on pppd's files: two active links, one
// of them up, in a private system root.
void BM_PppdQuery(benchmark::State& state) {
    QTemporaryDir root;
    const auto write = [&](const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(root.path() + path).path());
        QFile file(root.path() + path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    };
    write(QStringLiteral("/run/ppp-T-Online.pid"), "4242\nppp0\n");
    write(QStringLiteral("/proc/4242/comm"), "pppd\n");
    write(QStringLiteral("/sys/class/net/ppp0/flags"), "0x10d1\n");
    write(QStringLiteral("/run/ppp-Arcor.pid"), "4343\n");
    write(QStringLiteral("/proc/4343/comm"), "pppd\n");
    for (int i = 0; i < 40; ++i)
        write(QStringLiteral("/run/other%1.pid").arg(i), "1\n");
    qputenv("KV_SYSROOT", root.path().toUtf8());
    kv::platform::PppdRemoteAccess remote;
    qunsetenv("KV_SYSROOT");
    remote.queryActive();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(remote.queryActive());
        benchmark::DoNotOptimize(remote.connectStatus(4242).ok());
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    if (remote.activeCount() != 2)
        state.SkipWithError("the fixture's connections were not found");
    state.counters["allocs_per_query"] =
        benchmark::Counter(double(allocations) / double(state.iterations()), benchmark::Counter::kDefaults);
}
} // namespace

BENCHMARK(BM_TickEightInterfacesLan);
BENCHMARK(BM_TickEightInterfacesDialUp);
BENCHMARK(BM_TickLinuxTable);
BENCHMARK(BM_TickWithJournal);
BENCHMARK(BM_PppdQuery);
BENCHMARK_MAIN();
