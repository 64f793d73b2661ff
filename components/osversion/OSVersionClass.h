#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>

namespace kv {

// The counter's Windows version class, which picks between the 95-family and the NT
// paths (database access step, transparency, interface poll, connection list, options):
// 0 unknown, 1 Windows 95, 2 Windows 98, 3 Windows Me, 4 NT 4, 5 Windows 2000,
// 6 Windows XP, 7 version 5.2, 8 version 6.
std::uint8_t computeOSVersionClass(const platform::OsVersionRecord& record);

// The class of the running system, computed once at program start.
std::uint8_t OSVersionClass();
void initOSVersionClass(const platform::SystemInfo& system);

} // namespace kv
