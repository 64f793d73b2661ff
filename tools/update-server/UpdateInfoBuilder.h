#pragma once

#include "Manifest.h"

#include <QStringList>

namespace kv::updateserver {

// The answer to GetUpdateInfo: the lines of the update-information document for one
// application. aAppInfo is what the client has installed ("{app}@clientid", its version id,
// its module groups). Offered are the versions after the installed one (all of them when
// the installed version is unknown or aAll is set), and the groups that have something to
// do in those versions, nested groups below their parents. A group is required when the
// manifest says so or the client already has it (it must follow the application's
// version); the others are offered for selection. Nothing to offer gives no lines.
class UpdateInfoBuilder final {
public:
    static QStringList build(const Application& app, const QStringList& aAppInfo, bool aAll);

    // The clsid part of aAppInfo's first element.
    static QString applicationOf(const QStringList& aAppInfo);
};

} // namespace kv::updateserver
