#include "platform/Platform.h"

#include "platform/linux/FlockNamedMutexes.h"
#include "platform/linux/LinuxKnownFolders.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/SystemClock.h"

namespace kv::platform {

// The real machine. Dialogs need a widget toolkit, so a program's main() adds them
// (kv_platform_widgets) once its QApplication exists.
std::unique_ptr<Platform> Platform::createLinux() {
    auto platform = std::make_unique<Platform>();
    platform->setFolders(std::make_unique<LinuxKnownFolders>());
    platform->setSystem(std::make_unique<LinuxSystemInfo>());
    platform->setMutexes(std::make_unique<FlockNamedMutexes>());
    platform->setClock(std::make_unique<SystemClock>());
    return platform;
}

} // namespace kv::platform
