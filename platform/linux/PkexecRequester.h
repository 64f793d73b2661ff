#pragma once

#include <optional>

namespace kv::platform {

// The user who asked pkexec for this process: PKEXEC_UID, which pkexec sets for the program
// it runs as root. Empty in any other process, also in one that an administrator started as
// root himself.
std::optional<unsigned> pkexecRequestingUser();

} // namespace kv::platform
