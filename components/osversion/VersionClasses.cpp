#include "components/osversion/VersionClasses.h"

#include "components/osversion/OSVersionClass.h"
#include "components/osversion/WindowsName.h"
#include "components/osversion/WindowsVersionClass.h"

namespace kv {

void initVersionClasses(const platform::SystemInfo& system) {
    initOSVersionClass(system);
    initWindowsVersionClass(system);
    initWindowsName(system);
}

} // namespace kv
