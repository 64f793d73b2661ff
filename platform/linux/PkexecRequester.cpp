#include "platform/linux/PkexecRequester.h"

#include <QString>

#include <unistd.h>

namespace kv::platform {

std::optional<unsigned> pkexecRequestingUser() {
    if (::getuid() != 0 || ::geteuid() != 0)
        return std::nullopt;
    bool ok = false;
    const uint uid = qEnvironmentVariable("PKEXEC_UID").toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return uid;
}

} // namespace kv::platform
