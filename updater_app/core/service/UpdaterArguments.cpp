/*
 * Builds the two string arrays sent to the service: one from the application's registry key in the
 * local machine hive, the other from the running program and the system.
 */
#include "updater_app/core/service/UpdaterArguments.h"

#include "components/FileVersion.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "platform/registry/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"

namespace kv::updater {

Result<QStringList> UpdaterArguments::appInfo(const platform::Platform& platform, const QString& appKey,
                                              const QString& clientId) {
    QStringList info{appKey + QLatin1Char('@') + clientId};
    platform::Registry registry(platform, platform::Hive::LocalMachine);
    auto opened = registry.openKeyReadOnly(keys::machineKey + appKey);
    // Only a missing key is tolerated: key "{A}" and client "7" then give ["{A}@7", ""] with no
    // groups. Any other failure to open the key is the result.
    if (!opened) {
        if (opened.error().code != Error::Code::NotFound)
            return opened.error();
        info << QString();
        return info;
    }
    auto version = registry.readString(keys::version);
    // A missing version value gives an empty text; other read errors, and any failure to list the
    // subkeys, fail the whole array.
    if (!version && version.error().code != Error::Code::NotFound)
        return version.error();
    info << version.valueOr(QString());
    auto groups = registry.subkeyNames();
    if (!groups)
        return groups.error();
    info << *groups;
    return info;
}

QStringList UpdaterArguments::clientInfo(const platform::Platform& platform, const QString& clientId,
                                         const QString& windowsName) {
    return {GetFileVersionString(platform.folders().programPath()), clientId,
            windowsName + QLatin1Char(' ') + platform.system().versionRecord().edition, QStringLiteral("Solwen")};
}

} // namespace kv::updater
