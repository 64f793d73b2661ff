/*
 * Reads the version record once, so all three classifications are derived from the same copy and
 * cannot disagree.
 */
#include "components/osversion/VersionClasses.h"

#include "components/osversion/WindowsName.h"
#include "platform/SystemInfo.h"

namespace kv {

VersionClasses VersionClasses::of(const platform::SystemInfo& system) {
    const platform::OsVersionRecord record = system.versionRecord();
    return {OSVersionClass::of(record), GetWindowsVersionClass(record), WindowsName(record)};
}

} // namespace kv
