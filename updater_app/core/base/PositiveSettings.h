#pragma once

#include <QString>

#include <initializer_list>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// Integer settings that an administrator may give as 32-bit integer values under the updater's
// machine-wide key: a value that is positive replaces its default; one that is missing, of
// another type or not positive leaves the default.
struct PositiveSetting {
    const QString& name;
    int& value;
};

void readPositiveSettings(const platform::Platform& platform, std::initializer_list<PositiveSetting> settings);

} // namespace kv::updater
