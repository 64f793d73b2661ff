/*
 * Gives the pkexec requester from PKEXEC_UID, but only to a process whose real and effective users
 * are both root.
 */
#include "platform/linux/PkexecRequester.h"

#include <QString>

#include <unistd.h>

namespace kv::platform {

std::optional<unsigned> pkexecRequestingUser() {
    return pkexecRequestingUser(::getuid(), ::geteuid());
}

std::optional<unsigned> pkexecRequestingUser(unsigned realUser, unsigned effectiveUser) {
    if (realUser != 0 || effectiveUser != 0)
        return std::nullopt;
    bool ok = false;
    const uint uid = qEnvironmentVariable("PKEXEC_UID").toUInt(&ok);
    // An unset, empty or non-numeric variable leaves ok false.
    if (!ok)
        return std::nullopt;
    return uid;
}

} // namespace kv::platform
