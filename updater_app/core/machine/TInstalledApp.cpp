/*
 * Builds the wizard's application list from the registered entries. The updater's own entry is
 * moved to the front, then each entry whose apppath is empty or is not an existing folder is
 * dropped.
 */
#include "updater_app/core/machine/TInstalledApp.h"

#include "updater_app/core/machine/RegisteredApplication.h"
#include "updater_app/core/machine/SelfRegistration.h"

#include <QFileInfo>

namespace kv::updater {

Result<QList<TInstalledApp>> TInstalledApp::list(const platform::Platform& platform, qsizetype& registered) {
    Result<QList<RegisteredApplication>> registeredApps = RegisteredApplication::readAll(platform);
    if (!registeredApps)
        return registeredApps.error();
    QList<RegisteredApplication> ordered = std::move(*registeredApps);
    // Counted before filtering, so registered includes the entries left out below.
    registered = ordered.size();
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (ordered.at(i).key.compare(SelfRegistration::ownKey, Qt::CaseInsensitive) == 0) {
            // Only the first match moves; the rest keep registry order, so [A, self, B] becomes
            // [self, A, B].
            ordered.move(i, 0);
            break;
        }
    }
    QList<TInstalledApp> apps;
    for (const RegisteredApplication& application : std::as_const(ordered)) {
        if (application.apppath.isEmpty() || !QFileInfo(application.apppath).isDir())
            continue;
        apps.append({application.title, application.description, application.key});
    }
    return apps;
}

} // namespace kv::updater
