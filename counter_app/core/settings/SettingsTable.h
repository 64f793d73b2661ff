#pragma once

#include "counter_app/core/settings/Setting.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryKey.h"

#include <QList>

namespace kv {

class SettingsReader;
struct StoredSettings;

// The counter's settings table: every value of the settings key in both hives, one row
// each, in the order the load reads them (SettingsTable.cpp).
namespace settingsTable {

// Fills the settings from one hive's key, row by row in the table's order. Load the
// machine-wide hive first: its language is the default of the per-user one.
void load(platform::Hive hive, const SettingsReader& values, StoredSettings& settings,
          const SettingsLoadContext& context);

// Every value of one hive, in the order a save writes them; the values that are only read
// (the machine-wide language) are not among them.
QList<platform::NamedValue> toSave(platform::Hive hive, const StoredSettings& settings);

} // namespace settingsTable

} // namespace kv
