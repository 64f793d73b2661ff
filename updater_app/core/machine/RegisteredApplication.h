#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// One application the updater maintains, as its installer registered it: a subkey of the
// updater's machine-wide key named by the application's GUID in braces.
struct RegisteredApplication {
    QString key;     // the subkey's name, the application's GUID
    QString apppath; // its installation folder
    QString title;
    QString description;
    QString version;    // the installed version's id; empty when missing
    QStringList groups; // the installed module groups' subkey names, in the registry's order

    // Every application under the machine-wide key, in the registry's order; none when the
    // key does not exist. A value that is missing or not a string reads as empty.
    static Result<QList<RegisteredApplication>> readAll(const platform::Platform& platform);

    friend bool operator==(const RegisteredApplication&, const RegisteredApplication&) = default;
};

} // namespace kv::updater
