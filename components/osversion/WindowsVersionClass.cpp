#include "components/osversion/WindowsVersionClass.h"

namespace kv {

namespace {
std::uint8_t g_windowsVersionClass = 0;
} // namespace

bool GetWindowsVersionInfo(const platform::OsVersionRecord& record, std::uint32_t& major, std::uint32_t& minor,
                           std::uint32_t& build, std::uint32_t& platformId) {
    if (!record.valid) {
        major = minor = build = platformId = 0;
        return false;
    }
    major = record.major;
    minor = record.platformId == platform::OsVersionRecord::Win9x ? (record.build >> 16) & 0xFFu : record.minor;
    build = record.build & 0xFFFFu;
    platformId = record.platformId;
    return true;
}

std::uint8_t GetWindowsVersionClass(const platform::OsVersionRecord& record) {
    std::uint32_t major = 0, minor = 0, build = 0, platformId = 0;
    GetWindowsVersionInfo(record, major, minor, build, platformId);
    switch (platformId) {
    case platform::OsVersionRecord::Win32s:
        return 0;
    case platform::OsVersionRecord::Win9x:
        if (major != 4)
            return 9;
        if (minor < 10)
            return 1;
        if (minor < 90)
            return 2;
        if (minor < 100)
            return 3;
        return 9;
    case platform::OsVersionRecord::WinNT: {
        // Only 5.1 tells a workstation (XP) from a server; a record without the
        // extended part counts as a server there, as any other product type does.
        const bool workstation =
            record.extendedValid && record.productType == platform::OsVersionRecord::Workstation;
        if (major == 6 && minor == 0)
            return 8;
        if (major == 5) {
            switch (minor) {
            case 0: return 6;
            case 1: return workstation ? 7 : 9;
            case 2: return 7;
            default: return 9;
            }
        }
        if (major <= 4)
            return 4;
        return 9;
    }
    default:
        return 9;
    }
}

std::uint8_t WindowsVersionClass() { return g_windowsVersionClass; }

void initWindowsVersionClass(const platform::SystemInfo& system) {
    g_windowsVersionClass = GetWindowsVersionClass(system.versionRecord());
}

} // namespace kv
