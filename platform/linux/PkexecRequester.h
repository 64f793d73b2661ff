#pragma once

#include <optional>

namespace kv::platform {

// The user who asked pkexec for this process: PKEXEC_UID, which pkexec sets for the program
// it runs as root. Empty in any other process, also in one that an administrator started as
// root himself.
std::optional<unsigned> pkexecRequestingUser();
// The same for a process of these real and effective users: pkexec runs its program as root
// through and through, so a set-user-ID program, or an ordinary user who set the variable
// himself, acts for nobody.
std::optional<unsigned> pkexecRequestingUser(unsigned realUser, unsigned effectiveUser);

} // namespace kv::platform
