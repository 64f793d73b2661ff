#pragma once

#include <QString>

#include <initializer_list>
#include <span>
#include <vector>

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

void readPositiveSettings(const platform::Platform& platform, std::span<const PositiveSetting> settings);

// One field of a set of bounds and the name an administrator sets it by.
template <typename Bounds> struct PositiveField {
    const QString& name;
    int Bounds::*value;
};

// A set of bounds with its defaults, each field replaced by the positive setting of its name.
template <typename Bounds>
Bounds loadPositiveSettings(const platform::Platform& platform, std::initializer_list<PositiveField<Bounds>> fields) {
    Bounds bounds;
    std::vector<PositiveSetting> settings;
    settings.reserve(fields.size());
    for (const PositiveField<Bounds>& field : fields)
        settings.push_back({field.name, bounds.*field.value});
    readPositiveSettings(platform, settings);
    return bounds;
}

} // namespace kv::updater
