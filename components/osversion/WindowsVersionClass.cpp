/*
 * Normalises the record's numbers into four plain fields, then classifies them. On the 95 family
 * the minor comes from the build field rather than the record's minor, so this can disagree with
 * OSVersionClass::of for the same record.
 */
#include "components/osversion/WindowsVersionClass.h"

namespace kv {

bool GetWindowsVersionInfo(const platform::OsVersionRecord& record, std::uint32_t& major, std::uint32_t& minor,
                           std::uint32_t& build, std::uint32_t& platformId) {
    if (!record.valid) {
        major = minor = build = platformId = 0;
        return false;
    }
    major = record.major;
    // For example, a build field of 0x040A0222 gives minor 0x0A = 10 and build 0x0222 = 546.
    minor = record.platformId == platform::OsVersionRecord::Win9x ? (record.build >> 16) & 0xFFu : record.minor;
    build = record.build & 0xFFFFu;
    platformId = record.platformId;
    return true;
}

WindowsVersionClass GetWindowsVersionClass(const platform::OsVersionRecord& record) {
    std::uint32_t major = 0, minor = 0, build = 0, platformId = 0;
    // The result is not checked: an invalid record leaves all four numbers at 0, and the switch
    // classes platform id 0.
    GetWindowsVersionInfo(record, major, minor, build, platformId);
    switch (platformId) {
    case platform::OsVersionRecord::Win32s:
        return WindowsVersionClass::Unknown;
    case platform::OsVersionRecord::Win9x:
        // A major other than 4 is Other, whatever the minor.
        if (major != 4)
            return WindowsVersionClass::Other;
        // The minor ranges are half-open: 0 to 9 is Windows95, 10 to 89 is Windows98, 90 to 99 is
        // WindowsMe, and 100 or more is Other.
        if (minor < 10)
            return WindowsVersionClass::Windows95;
        if (minor < 90)
            return WindowsVersionClass::Windows98;
        if (minor < 100)
            return WindowsVersionClass::WindowsMe;
        return WindowsVersionClass::Other;
    case platform::OsVersionRecord::WinNT: {
        // Only 5.1 tells a workstation (XP) from a server; a record without the
        // extended part counts as a server there, as any other product type does.
        const bool workstation = record.extendedValid && record.productType == platform::OsVersionRecord::Workstation;
        // Only 6.0 is tested here; 6.1 and anything above major 5 end as Other.
        if (major == 6 && minor == 0)
            return WindowsVersionClass::Version60;
        if (major == 5) {
            switch (minor) {
            case 0:
                return WindowsVersionClass::Windows2000;
            case 1:
                return workstation ? WindowsVersionClass::WindowsXP : WindowsVersionClass::Other;
            case 2:
                // 5.2 is XP whatever the product type.
                return WindowsVersionClass::WindowsXP;
            default:
                return WindowsVersionClass::Other;
            }
        }
        // This also takes 3.x and any lower major.
        if (major <= 4)
            return WindowsVersionClass::WindowsNT4;
        return WindowsVersionClass::Other;
    }
    default:
        return WindowsVersionClass::Other;
    }
}

} // namespace kv
