#pragma once

#include "components/osversion/OSVersionClass.h"
#include "components/osversion/WindowsVersionClass.h"

#include <QString>

namespace kv {

namespace platform {
class SystemInfo;
} // namespace platform

// Everything the programs derive from the system's version record, read from it once by
// whoever needs the classes and handed down from there.
struct VersionClasses {
    OSVersionClass osVersionClass;
    WindowsVersionClass windowsVersionClass;
    QString windowsName;

    static VersionClasses of(const platform::SystemInfo& system);
};

} // namespace kv
