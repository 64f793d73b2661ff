/*
 * Reads every application entry under the updater's machine-wide registry key. The key is opened
 * read-only, its subkey names are taken, and then each subkey is reopened in turn on the same
 * Registry object to read its four string values and its own subkey names.
 */
#include "updater_app/core/machine/RegisteredApplication.h"

#include "platform/registry/Registry.h"
#include "updater_app/core/base/UpdaterKeys.h"

namespace kv::updater {

Result<QList<RegisteredApplication>> RegisteredApplication::readAll(const platform::Platform& platform) {
    platform::Registry machine(platform, platform::Hive::LocalMachine);
    if (Result<void> open = machine.openKeyReadOnly(keys::machineKey); !open) {
        // A missing machine key means nothing is registered yet, so an empty list is returned
        // rather than an error; any other open failure is passed on.
        if (open.error().code == Error::Code::NotFound)
            return QList<RegisteredApplication>();
        return open.error();
    }
    const Result<QStringList> names = machine.subkeyNames();
    if (!names)
        return names.error();

    QList<RegisteredApplication> applications;
    for (const QString& name : *names) {
        // A subkey that cannot be opened aborts the whole read instead of being skipped.
        if (Result<void> open = machine.openKeyReadOnly(keys::machineKey + name); !open)
            return open.error();
        RegisteredApplication application;
        application.key = name;
        application.apppath = machine.readString(keys::apppath).valueOr(QString());
        application.title = machine.readString(keys::title).valueOr(QString());
        application.description = machine.readString(keys::description).valueOr(QString());
        application.version = machine.readString(keys::version).valueOr(QString());
        // Read while the application's subkey is open, so these are that application's module
        // groups.
        application.groups = machine.subkeyNames().valueOr(QStringList());
        applications.append(std::move(application));
    }
    return applications;
}

} // namespace kv::updater
