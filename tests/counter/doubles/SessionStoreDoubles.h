#pragma once

#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/store/RunningTotals.h"
#include "counter_app/core/store/SessionStore.h"
#include "tests/counter/doubles/DatabaseMessages.h"

#include <QStringList>

namespace kv::test {

// The data module and the main form as the session store sees them: the running block's
// totals that the test sets and hands to the store, and the alerts and log lines the store
// sends. The alerts are put into words as the data module does, in `language`.
class StoreHost final : public ErrorLog {
public:
    void watch(SessionStore& store) {
        QObject::connect(&store, &SessionStore::databaseAlert, &store, [this](SessionStore::Alert alert) {
            alerts.append(DatabaseMessages::text(id(alert), language));
        });
    }
    RunningTotals totals() const { return {inTotal, outTotal}; }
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

    qint64 inTotal = 0;
    qint64 outTotal = 0;
    int language = 1; // German, as during the start
    QStringList alerts;
    QStringList logLines;

private:
    static const char* id(SessionStore::Alert alert) {
        switch (alert) {
        case SessionStore::Alert::Damaged:
            return "IDS_0";
        case SessionStore::Alert::NotRepaired:
            return "IDS_1";
        case SessionStore::Alert::Unusable:
            return "IDS_3";
        }
        return "";
    }
};

// The data module's start of the store: watched by the host, then opened, its sums and
// numbering read, and the first block begun at `now`.
inline void startStore(SessionStore& store, StoreHost& host, const QDateTime& now) {
    host.watch(store);
    store.OpenStore();
    store.CalculateSums();
    store.ContinueNumbering();
    store.NewSessionBlock(now);
}

} // namespace kv::test
