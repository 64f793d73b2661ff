/*
 * Maps a version record to the counter's class: the 95 family by its minor number alone, with its
 * major never checked, and the NT family by major and minor.
 */
#include "components/osversion/OSVersionClass.h"

namespace kv {

OSVersionClass OSVersionClass::of(const platform::OsVersionRecord& record) {
    if (!record.valid)
        return Unknown;
    switch (record.platformId) {
    case platform::OsVersionRecord::Win9x:
        switch (record.minor) {
        case 0:
            return Windows95;
        case 10:
            return Windows98;
        case 90:
            return WindowsMe;
        default:
            return Unknown;
        }
    case platform::OsVersionRecord::WinNT:
        // The two exact 5.x cases must come before the general major-5 test, or 5.1 and 5.2 would
        // both become Windows2000.
        if (record.major == 5 && record.minor == 2)
            return Version52;
        if (record.major == 5 && record.minor == 1)
            return WindowsXP;
        // Only major 4 exactly, so an NT 3.x record ends as Unknown.
        if (record.major == 4)
            return WindowsNT4;
        if (record.major == 5)
            return Windows2000;
        if (record.major == 6)
            return Version6;
        return Unknown;
    default:
        return Unknown;
    }
}

} // namespace kv
