/*
 * Passes errors on to the wrapped log, each item's message only the first time per StoreLog.
 */
#include "counter_app/core/store/StoreLog.h"

namespace kv {

void StoreLog::logOnce(const QString& prefix, const QString& item, const QString& message) {
    if (m_logged.contains(item))
        return;
    m_logged.insert(item);
    m_log.LogError(prefix + message);
}

} // namespace kv
