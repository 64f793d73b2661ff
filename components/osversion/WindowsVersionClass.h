#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>

namespace kv {

// The version numbers as the adapter reader compares them: on the 95 family the minor
// version is taken from bits 16..23 of the build field and the build is its low word.
// False (and all four 0) when the system could not be asked.
bool GetWindowsVersionInfo(const platform::OsVersionRecord& record, std::uint32_t& major, std::uint32_t& minor,
                           std::uint32_t& build, std::uint32_t& platformId);

// A second classification, used by the network adapter reader to find where an
// adapter's connection name lives: 0 Win32s or unknown, 1 Windows 95, 2 Windows 98,
// 3 Windows Me, 4 NT 4 and older, 6 Windows 2000, 7 XP and 5.2, 8 version 6.0,
// 9 everything else (5 is never produced).
std::uint8_t GetWindowsVersionClass(const platform::OsVersionRecord& record);

// The class of the running system, computed once at program start.
std::uint8_t WindowsVersionClass();
void initWindowsVersionClass(const platform::SystemInfo& system);

} // namespace kv
