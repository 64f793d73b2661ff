#pragma once

#include "counter_app/core/settings/SettingsReader.h"
#include "counter_app/core/settings/StoredSettings.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryValue.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>

namespace kv {

// The span a loaded integer must lie in. Outside it the value is pulled to the nearer end,
// or, where a fallback is given, replaced by it.
struct SettingRange {
    qint64 min;
    qint64 max;
    std::optional<qint64> fallback;
    // Bounded by the opacity track bar, which is left alone where windows cannot be
    // translucent: there the stored level is kept as it is.
    bool boundOnlyWhereTranslucent = false;
};

// What the load knows about the machine it runs on.
struct SettingsLoadContext {
    bool translucencyAvailable = true;
};

// One stored value: its hive, its name in the settings key, the field it fills (whose type
// gives the registry type: bool a 0/1 integer, QString a string, any other integer a 32-bit
// integer), its default, its range and its place in its hive's save.
template <typename T> struct Setting final {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, QString> || std::is_integral_v<T>);
    static constexpr int NeverSaved = -1;

    platform::Hive hive;
    QString name;
    T StoredSettings::*field;
    // None: an absent value leaves the field as it was (the machine-wide value, the value
    // before the load, or a default the caller worked out).
    std::optional<T> byDefault;
    std::optional<SettingRange> range;
    int savedAt;

    void load(const SettingsReader& values, StoredSettings& settings, const SettingsLoadContext& context) const {
        if (const std::optional<T> read = readAs(values))
            settings.*field = *read;
        else if (byDefault)
            settings.*field = *byDefault;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (range && (context.translucencyAvailable || !range->boundOnlyWhereTranslucent)) {
                const qint64 value = qint64(settings.*field);
                if (value < range->min || value > range->max)
                    settings.*field = T(range->fallback.value_or(qBound(range->min, value, range->max)));
            }
        }
    }

    platform::RegistryValue stored(const StoredSettings& settings) const {
        const T& value = settings.*field;
        if constexpr (std::is_same_v<T, bool>)
            return platform::RegistryValue::fromDWord(value ? 1 : 0);
        else if constexpr (std::is_same_v<T, QString>)
            return platform::RegistryValue::fromString(value);
        else // the registry's integers hold 32 bits: the megabyte values are kept by their low ones
            return platform::RegistryValue::fromDWord(quint32(quint64(qint64(value))));
    }

private:
    std::optional<T> readAs(const SettingsReader& values) const {
        if constexpr (std::is_same_v<T, bool>) {
            return values.boolean(name);
        } else if constexpr (std::is_same_v<T, QString>) {
            return values.string(name);
        } else {
            // The field's own width: a byte keeps the low 8 bits, a 64-bit field is
            // sign-extended, an unsigned one takes the bits as they are.
            if (const std::optional<qint32> read = values.integer(name))
                return T(*read);
            return std::nullopt;
        }
    }
};

} // namespace kv
