// kvupdate-runonce: started once at every start of the system by kvupdate-runonce.service,
// as root; runs the machine-wide RunOnce values and reports each on the journal.
#include "platform/Platform.h"
#include "updater_app/runonce/RunOnceRunner.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
    kv::updater::RunOnceRunner runner(platform->autostart(), platform->processRunner());
    QTextStream err(stderr);
    for (const kv::updater::RunOnceRunner::Outcome& outcome : runner.runAll())
        err << outcome.name << ": " << (outcome.error.isEmpty() ? QStringLiteral("done") : outcome.error) << '\n';
    // A failed value is reported above and is gone all the same: the start goes on.
    return 0;
}
