// Writes session blocks in a loop into the store of a folder tree, as the counter's tick
// does, and tells on its output what it has done: "U <blockdate>" before the journal of the
// running block is written (a kill from then on may leave it behind), "J <id> <blockdate> <in>
// <out>" once the journal holds it, "W <id> <in> <out>" once a block's write has returned.
// The crash test kills it at random moments; the two-writers test runs two at once.
//
//   session_writer <root> <user folder> <start, ms since the epoch> <tag> <blocks, -1: until killed> [acl]
//
// With "acl" the access step sets the real access lists.

#include "counter_app/core/store/SessionStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/AclSharedAccess.h"
#include "tests/counter/doubles/SessionStoreDoubles.h"

#include <cstdio>

using namespace kv;

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: session_writer root user start tag blocks [acl]\n");
        return 2;
    }
    fake::FakePlatform fakes;
    if (argc == 7 && QByteArray(argv[6]) == "acl")
        fakes.platform().setSharedAccess(std::make_unique<platform::AclSharedAccess>());
    fakes.folders().setRoot(QString::fromLocal8Bit(argv[1]));
    fakes.folders().setUserAppData(QString::fromLocal8Bit(argv[2]));
    fakes.clock().set(QDateTime::fromMSecsSinceEpoch(QByteArray(argv[3]).toLongLong()));
    const qint64 tag = QByteArray(argv[4]).toLongLong();
    const qint64 blocks = QByteArray(argv[5]).toLongLong();

    test::StoreHost host;
    SessionStore store(fakes.platform(), host, kv::OSVersionClass::Version6);
    test::startStore(store, host, fakes.clock().now());
    std::printf("ready\n");
    std::fflush(stdout);

    for (qint64 i = 0; blocks < 0 ? i < 1000000 : i < blocks; ++i) {
        // Every block's inbound total is unique, so a test can find each one.
        host.inTotal = tag * 1000000000 + i * 10 + 1;
        host.outTotal = i + 1;
        fakes.clock().advanceSecs(61);
        std::printf("U %s\n", qPrintable(SessionBlock::dateTimeText(store.FBlockStart)));
        std::fflush(stdout);
        store.keepRunningBlock(host.totals());
        std::printf("J %d %s %lld %lld\n", store.FID, qPrintable(SessionBlock::dateTimeText(store.FBlockStart)),
                    host.inTotal, host.outTotal);
        std::fflush(stdout);

        host.inTotal += 5;
        fakes.clock().advanceSecs(61);
        store.WriteSessionBlock(host.totals());
        std::printf("W %d %lld %lld\n", store.FID, host.inTotal, host.outTotal);
        std::fflush(stdout);
        store.NewSessionBlock(fakes.clock().now());
        host.inTotal = 0;
        host.outTotal = 0;
    }
    if (!host.logLines.isEmpty() || !host.alerts.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(host.logLines.join(QLatin1Char('\n')) + host.alerts.join(QLatin1Char('\n'))));
        return 1;
    }
    std::printf("done\n");
    return 0;
}
