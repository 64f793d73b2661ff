/*
 * Names a version record for the updater, following the same branches as OSVersionClass::of but
 * with no name for major 6 or any later version.
 */
#include "components/osversion/WindowsName.h"

namespace kv {

QString WindowsName(const platform::OsVersionRecord& record) {
    if (!record.valid)
        return {};
    switch (record.platformId) {
    case platform::OsVersionRecord::Win9x:
        switch (record.minor) {
        case 0:
            return QStringLiteral("Windows 95");
        case 10:
            return QStringLiteral("Windows 98");
        case 90:
            return QStringLiteral("Windows ME");
        default:
            return {};
        }
    case platform::OsVersionRecord::WinNT:
        // Tested before the plain major-5 case: 5.2 gives "Windows 2003", while 5.0 and 5.3 fall
        // through to "Windows 2000".
        if (record.major == 5 && record.minor == 2)
            return QStringLiteral("Windows 2003");
        if (record.major == 5 && record.minor == 1)
            return QStringLiteral("Windows XP");
        if (record.major == 4)
            return QStringLiteral("Windows NT");
        if (record.major == 5)
            return QStringLiteral("Windows 2000");
        // NT 3.x and major 6 and above reach here and get an empty name.
        return {};
    default:
        return {};
    }
}

} // namespace kv
