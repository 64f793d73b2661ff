#pragma once

#include "platform/SystemInfo.h"

#include <QString>

namespace kv {

// The updater's name for the running Windows, the first part of the system description
// it sends to the update service; empty for systems it has no name for (Vista and later).
QString computeWindowsName(const platform::OsVersionRecord& record);

// The name of the running system, set once when the program starts.
const QString& WindowsName();
void initWindowsName(const platform::SystemInfo& system);

} // namespace kv
