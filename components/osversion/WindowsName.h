#pragma once

#include "platform/SystemInfo.h"

#include <QString>

namespace kv {

// The updater's name for a Windows version, the first part of the system description it
// sends to the update service; empty for systems it has no name for (Vista and later).
QString WindowsName(const platform::OsVersionRecord& record);

} // namespace kv
