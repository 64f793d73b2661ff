#pragma once

#include "counter_app/core/outputs/ErrorLog.h"

#include <QSet>
#include <QString>

namespace kv {

// The store's lines in the program's error log. Each names the data module's routine the
// store works within: its opening runs within the module's creation, its writes within the
// write of a session block.
class StoreLog final : public ErrorLog {
    Q_DISABLE_COPY_MOVE(StoreLog)

public:
    static inline const QString openingPrefix = QStringLiteral("[T_dm.DataModuleCreate] ");
    static inline const QString writingPrefix = QStringLiteral("[T_dm.WriteSessionBlock] ");

    explicit StoreLog(ErrorLog& log)
        : m_log(log) {}

    void LogError(const QString& message) override { m_log.LogError(message); }
    // Each item's trouble once a run: a start that meets it every time says it once.
    void logOnce(const QString& prefix, const QString& item, const QString& message);

private:
    ErrorLog& m_log;
    QSet<QString> m_logged; // items already logged in this run
};

} // namespace kv
