/*
 * Turns end-session flags into one session-manager action and reports whether the request was
 * accepted.
 */
#include "updater_app/core/install/ShutdownWindows.h"

#include "platform/SystemShutdown.h"

namespace kv::updater {

bool ShutdownWindows(platform::SystemShutdown& shutdown, quint32 flags) {
    using Action = platform::SystemShutdown::Action;
    Action action = Action::LogOff;
    // Reboot is tested first, so flags 0x03 restart.
    if (flags & ExitReboot)
        action = Action::Reboot;
    else if (flags & (ExitShutdown | ExitPowerOff))
        action = Action::PowerOff;
    return shutdown.end(action).ok();
}

} // namespace kv::updater
