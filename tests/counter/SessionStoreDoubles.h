#pragma once

#include "tests/counter/DatabaseMessages.h"
#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/store/SessionStoreHost.h"

#include <QStringList>

namespace kv::test {

// The data module and the main form as the session store sees them: a current counter
// whose totals the test sets, and the alerts and log lines the store sends.
class StoreHost final : public SessionStoreHost, public ErrorLog {
public:
    bool IsConnected() const override { return connected; }
    qint64 currentInTotal() const override { return inTotal; }
    qint64 currentOutTotal() const override { return outTotal; }
    void resetCurrentCounter(const QDateTime& now) override {
        inTotal = 0;
        outTotal = 0;
        lastReset = now;
    }
    void SendAlert(const QString& text, const QString& command, bool stayUntilClosed) override {
        alerts.append(text);
        alertsWellFormed = alertsWellFormed && command.isEmpty() && stayUntilClosed;
    }
    QString message(const char* id) const override { return DatabaseMessages::text(id, language); }
    void LogError(const QString& message) override { logLines.append(message); }

    // The alerts sent, by identifier, for comparing with what a test expects.
    QStringList alertIds() const {
        QStringList ids;
        for (const QString& text : alerts) {
            for (const char* id : {"IDS_0", "IDS_1", "IDS_3"}) {
                if (text == DatabaseMessages::text(id, language))
                    ids.append(QString::fromLatin1(id));
            }
        }
        return ids;
    }

    bool connected = true;
    qint64 inTotal = 0;
    qint64 outTotal = 0;
    QDateTime lastReset;
    int language = 1; // German, as during the start
    QStringList alerts;
    bool alertsWellFormed = true; // no click command, shown until closed
    QStringList logLines;
};

} // namespace kv::test
