// A second process for the registry tests: writers and readers that run at the same time
// as others, and a program that records how it was started.
//
//   registry_test_helper write-many HKLM|HKCU PREFIX COUNT
//       writes COUNT integer values PREFIX0.. into Software\Concurrency, one at a time
//   registry_test_helper read-loop HIVEFILE ROOTNAME STOPFILE
//       parses the hive file, without any lock, again and again until STOPFILE exists;
//       prints the number of reads; exit 3 on the first read that does not parse, 5 on one
//       that holds fewer values in Software\Concurrency than an earlier one (writers only
//       add there, so fewer means a file caught while being written)
//   registry_test_helper dump-args OUTFILE ARGS...
//       writes ARGS to OUTFILE, each followed by a zero byte

#include "platform/linux/FileRegistryStore.h"
#include "platform/linux/XdgAutostartEntries.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace kv;
using namespace kv::platform;

namespace {

int writeMany(const QStringList& args) {
    const std::optional<Hive> hive = hiveFromName(args.value(0));
    const QString prefix = args.value(1);
    const int count = args.value(2).toInt();
    if (!hive || count <= 0)
        return 2;
    FileRegistryStore store;
    XdgAutostartEntries autostart;
    Registry registry(store, autostart, *hive);
    if (Result<void> opened = registry.openKey(QStringLiteral("Software\\Concurrency"), true); !opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().message));
        return 2;
    }
    for (int i = 0; i < count; ++i) {
        if (Result<void> written = registry.writeInteger(prefix + QString::number(i), i); !written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error().message));
            return 2;
        }
    }
    return 0;
}

int readLoop(const QStringList& args) {
    const QString path = args.value(0);
    const QString rootName = args.value(1);
    const QString stopFile = args.value(2);
    const QDeadlineTimer deadline(120000);
    qint64 reads = 0;
    qsizetype seen = 0;
    while (!deadline.hasExpired()) {
        const bool last = QFile::exists(stopFile);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const Result<RegistryHive> hive = RegFile::parse(file.readAll(), rootName);
            ++reads;
            if (!hive) {
                std::fprintf(stderr, "read %lld: %s\n", reads, qPrintable(hive.error().message));
                return 3;
            }
            const RegistryKey* key = hive->findKey({QStringLiteral("Software"), QStringLiteral("Concurrency")});
            const qsizetype count = key ? qsizetype(key->values().size()) : 0;
            if (count < seen) {
                std::fprintf(stderr, "read %lld: %lld values after %lld\n", reads, qlonglong(count), qlonglong(seen));
                return 5;
            }
            seen = count;
        }
        if (last) {
            std::printf("%lld\n", reads);
            return 0;
        }
    }
    std::fprintf(stderr, "no stop file\n");
    return 4;
}

int dumpArgs(const QStringList& args) {
    QSaveFile out(args.value(0));
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    for (const QString& arg : args.mid(1)) {
        out.write(arg.toUtf8());
        out.write("", 1);
    }
    return out.commit() ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString command = args.value(1);
    if (command == QLatin1StringView("write-many"))
        return writeMany(args.mid(2));
    if (command == QLatin1StringView("read-loop"))
        return readLoop(args.mid(2));
    if (command == QLatin1StringView("dump-args"))
        return dumpArgs(args.mid(2));
    return 2;
}
