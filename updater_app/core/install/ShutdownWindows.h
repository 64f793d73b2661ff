#pragma once

#include <QtGlobal>

namespace kv::platform {
class SystemShutdown;
} // namespace kv::platform

namespace kv::updater {

// The flags of a request to end the session, as the original system numbers them.
enum ExitWindowsFlag : quint32 {
    ExitLogOff = 0x00,
    ExitShutdown = 0x01,
    ExitReboot = 0x02,
    ExitForce = 0x04,
    ExitPowerOff = 0x08,
    ExitForceIfHung = 0x10,
};

// Asks the session manager to end the session as the flags say: a restart when
// ExitReboot is set, else a power-off for ExitShutdown or ExitPowerOff, else a log-off.
// The force flags leave the decision to the session manager, which warns programs that
// hold it back. True when the request was accepted; the caller goes on meanwhile.
bool ShutdownWindows(platform::SystemShutdown& shutdown, quint32 flags);

} // namespace kv::updater
