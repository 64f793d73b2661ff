#pragma once

#include <QString>

#include <optional>

namespace kv::platform {

// The two registry roots the programs use: the machine-wide one and the one of the
// user running the process.
enum class Hive { LocalMachine, CurrentUser };

// "HKEY_LOCAL_MACHINE" / "HKEY_CURRENT_USER": the root name in hive files and messages.
QString hiveRootName(Hive hive);
// The root spelt long or short (HKLM, HKCU), in any case; nothing for other roots.
std::optional<Hive> hiveFromName(QStringView name);

} // namespace kv::platform
