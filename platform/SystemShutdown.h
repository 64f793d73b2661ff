#pragma once

#include "platform/Result.h"

namespace kv::platform {

// Ends the login session or the whole system, as the session manager allows it. The call
// only starts the end and returns; the caller goes on until the session takes it down.
class SystemShutdown {
public:
    enum class Action {
        LogOff,   // end this login session
        PowerOff, // shut the system down and switch it off
        Reboot,   // shut the system down and start it again
    };

    virtual ~SystemShutdown() = default;
    // An error when the session manager refuses (no right, an inhibitor) or is not there.
    virtual Result<void> end(Action action) = 0;
};

} // namespace kv::platform
