#include "platform/Platform.h"

#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/linux/OpenSslCodeSignatureCheck.h"

namespace kv::platform {

// The real machine. Dialogs need a widget toolkit, so a program's main() adds them
// (kv_platform_widgets) once its QApplication exists.
std::unique_ptr<Platform> Platform::createLinux() {
    auto platform = createLinuxLocal();
    platform->setCodeSignatures(std::make_unique<OpenSslCodeSignatureCheck>());
    platform->setHttp(std::make_unique<CurlHttpClientFactory>());
    return platform;
}

} // namespace kv::platform
