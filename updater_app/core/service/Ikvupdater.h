#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace kv::updater {

// The update web service's interface. Every failure (no connection, an HTTP error, a SOAP
// fault, an answer that cannot be read, a time-out, a description that does not lead to
// the service) comes back as an error whose message says what happened; a call that
// returns a value reached the service. A proxy may be used from another thread than the
// one that made it, one thread at a time.
class Ikvupdater {
public:
    virtual ~Ikvupdater() = default;

    // The server's version text.
    virtual Result<QString> GetVersionInfo() = 0;
    // The name of the file behind a module action's fid, to be appended to defHTTP.
    virtual Result<QString> GetFileNameByID(qint32 aID) = 0;
    // The lines of the application's update-information document; aAll asks for every update
    // whatever is installed.
    virtual Result<QStringList> GetUpdateInfo(const QStringList& aAppInfo, bool aAll) = 0;
    virtual Result<void> SetClientData(const QStringList& aClientInfo) = 0;
};

} // namespace kv::updater
