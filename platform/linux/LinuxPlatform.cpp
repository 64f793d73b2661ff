#include "platform/Platform.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/linux/LinuxInternetState.h"
#include "platform/linux/LocalSocketSingleInstance.h"
#include "platform/linux/LogindSystemShutdown.h"
#include "platform/linux/OpenSslCodeSignatureCheck.h"
#include "platform/linux/PkexecElevation.h"

namespace kv::platform {

// The real machine. Dialogs need a widget toolkit, so a program's main() adds them
// (kv_platform_widgets) once its QApplication exists.
std::unique_ptr<Platform> Platform::createLinux() {
    auto platform = createLinuxLocal();
    platform->setCodeSignatures(std::make_unique<OpenSslCodeSignatureCheck>());
    platform->setHttp(std::make_unique<CurlHttpClientFactory>());
    platform->setInternetState(std::make_unique<LinuxInternetState>());
    platform->setSingleInstance(std::make_unique<LocalSocketSingleInstance>(platform->mutexes()));
    platform->setElevation(std::make_unique<PkexecElevation>());
    platform->setShutdown(std::make_unique<LogindSystemShutdown>());
    return platform;
}

} // namespace kv::platform
