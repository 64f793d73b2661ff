#pragma once

#include <QLoggingCategory>

namespace kv::updater {

// What the updater's engine notes for an administrator: damaged registry values it
// passes over, configuration documents it refuses.
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

} // namespace kv::updater
