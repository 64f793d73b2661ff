// kvupdate-machine-state VERB: the privileged helper through which the updater's tray program,
// running as an ordinary user, records its weekly check, creates the client id or refreshes
// the configuration copy. pkexec runs it as root under the updater's narrow polkit action.

#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/MachineStateVerb.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvupdate-machine-state"));
    const std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
    // The updater lies beside the helper; its configuration copy is there.
    const QString appDir = kv::updater::appDirOf(platform->folders().programDir());
    kv::updater::DirectMachineStateWriter writer(*platform, appDir);
    QString errors;
    const int exitCode =
        kv::updater::MachineStateVerb::run(QCoreApplication::arguments().mid(1), platform->elevation(), writer, errors);
    if (!errors.isEmpty())
        std::fprintf(stderr, "kvupdate-machine-state: %s\n", qPrintable(errors));
    return exitCode;
}
