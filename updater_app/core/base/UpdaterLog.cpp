/*
 * Defines the "kv.updater" logging category that the engine's notes go to.
 */
#include "updater_app/core/base/UpdaterLog.h"

namespace kv::updater {

Q_LOGGING_CATEGORY(lcUpdater, "kv.updater")

} // namespace kv::updater
