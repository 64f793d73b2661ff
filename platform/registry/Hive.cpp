/*
 * Maps the two hives to root names and back: one long name out; the long or short spelling, in any
 * case, back in.
 */
#include "platform/registry/Hive.h"

namespace kv::platform {

QString hiveRootName(Hive hive) {
    return hive == Hive::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}

std::optional<Hive> hiveFromName(QStringView name) {
    // Compares whole names, so a longer name that starts with HKLM matches nothing.
    const auto is = [name](QLatin1StringView candidate) {
        return name.compare(candidate, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1StringView("HKEY_LOCAL_MACHINE")) || is(QLatin1StringView("HKLM")))
        return Hive::LocalMachine;
    if (is(QLatin1StringView("HKEY_CURRENT_USER")) || is(QLatin1StringView("HKCU")))
        return Hive::CurrentUser;
    return std::nullopt;
}

} // namespace kv::platform
