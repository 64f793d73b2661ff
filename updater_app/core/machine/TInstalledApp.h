#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// One application the first page lists and queries.
struct TInstalledApp {
    QString Title;
    QString Description;
    QString Key; // the name of its registry key: the application's GUID in braces

    // The applications the wizard offers, in the order it lists them: the updater's own entry
    // first (its key name compared without regard to case), the others as the registry lists
    // them. An application whose folder (apppath) does not exist is left out: it was removed
    // without its entry, and updating it would recreate a folder nobody wants. `registered`
    // gets the number of entries under the updater's key, listed or not.
    static Result<QList<TInstalledApp>> list(const platform::Platform& platform, qsizetype& registered);

    friend bool operator==(const TInstalledApp&, const TInstalledApp&) = default;
};

} // namespace kv::updater
