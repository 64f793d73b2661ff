#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The argument arrays the updater sends to the web service.
class UpdaterArguments final {
public:
    // aAppInfo of GetUpdateInfo for the application registered under `appKey` (its GUID in
    // braces): "<appKey>@<clientId>", its installed version (empty when it has none), then
    // its module-group subkeys in the registry's order. An application key that is not there
    // reads as one without version and groups: it is not created, as a user's process could
    // not create it, and an empty key would say the same.
    static Result<QStringList> appInfo(const platform::Platform& platform, const QString& appKey,
                                       const QString& clientId);

    // aClientInfo of SetClientData, always four elements: the running program's file
    // version, the client id, WindowsName, a blank and the system's edition text, "Solwen".
    static QStringList clientInfo(const platform::Platform& platform, const QString& clientId,
                                  const QString& windowsName);
};

} // namespace kv::updater
