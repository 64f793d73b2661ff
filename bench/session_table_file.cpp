// Writes a session table of a given number of rows where the counter looks for its database,
// so that bench/brimlet_run.sh can time the program's start on a large table:
//
//   session_table_file ROWS
//
// The blocks are spread evenly over the ten years up to now, so the current week and month
// hold stored traffic as they would on a machine counting for that long. The folders come from
// the environment as the program reads them (KV_SYSROOT, XDG_*). An existing database is
// replaced, together with its backup copy.

#include "SessionTableFixture.h"
#include "components/osversion/VersionClasses.h"
#include "counter_app/core/store/SessionStore.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kv;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bool ok = false;
    const qint64 rows = argc == 2 ? QByteArray(argv[1]).toLongLong(&ok) : 0;
    if (!ok || rows < 1) {
        std::fprintf(stderr, "usage: session_table_file ROWS\n");
        return 2;
    }
    const std::unique_ptr<platform::Platform> platform = platform::Platform::createLinuxLocal();
    const QString folder =
        SessionStore::databaseFolder(platform->folders(), VersionClasses::of(platform->system()).osVersionClass);
    const QString path = folder + QStringLiteral("/sessions.dat");
    QDir().mkpath(folder);
    for (const char* suffix : {"", "-wal", "-shm", ".old"})
        QFile::remove(path + QLatin1String(suffix));

    const QDateTime now = QDateTime::currentDateTime();
    {
        bench::TableFiller table(path);
        bench::spreadBlocks(table, now.addYears(-10), now.addSecs(-600), rows);
    }
    std::printf("%lld rows in %s\n", static_cast<long long>(rows), qPrintable(path));
    return 0;
}
