#include "components/osversion/OSVersionClass.h"

namespace kv {

namespace {
std::uint8_t g_osVersionClass = 0;
} // namespace

std::uint8_t computeOSVersionClass(const platform::OsVersionRecord& record) {
    if (!record.valid)
        return 0;
    switch (record.platformId) {
    case platform::OsVersionRecord::Win9x:
        switch (record.minor) {
        case 0: return 1;
        case 10: return 2;
        case 90: return 3;
        default: return 0;
        }
    case platform::OsVersionRecord::WinNT:
        if (record.major == 5 && record.minor == 2)
            return 7;
        if (record.major == 5 && record.minor == 1)
            return 6;
        if (record.major == 4)
            return 4;
        if (record.major == 5)
            return 5;
        if (record.major == 6)
            return 8;
        return 0;
    default:
        return 0;
    }
}

std::uint8_t OSVersionClass() { return g_osVersionClass; }

void initOSVersionClass(const platform::SystemInfo& system) {
    g_osVersionClass = computeOSVersionClass(system.versionRecord());
}

} // namespace kv
