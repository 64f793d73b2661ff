#pragma once

#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/monitor/AlertTexts.h"
#include "counter_app/core/monitor/MonitorSettings.h"
#include "counter_app/core/monitor/TConnection.h"
#include "counter_app/core/store/RunningTotals.h"
#include "platform/InterfaceTable.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class AlertChannel;
class MonitorHost;
class SessionBlockStore;

// The monitoring heart of the counter's data module: once a second it reads the interface
// table, keeps one TConnection per interface description, decides which of them is the
// monitored connection, keeps the highest bit rate and raises the online-time and volume
// alerts. The data module T_dm owns it and lends it the read-outs, the session store and
// the alert sender through narrow interfaces, so the engine runs without any window. The
// engine hands the store the running block's totals and the start of the next block, and
// is handed the words of its alerts on each change of language.
//
// The settings and the highest bit rate, which other parts of the data module read and
// set directly, are public, as fields. Each alert is sent once until the setting behind
// it changes, which re-arms it (rearmAlerts).
class MonitorEngine final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorEngine)

public:
    MonitorEngine(platform::Platform& platform, SessionBlockStore& store, MonitorHost& host, AlertChannel& alerts,
                  QObject* parent = nullptr);
    ~MonitorEngine() override;

    // The main timer: 1000 ms, stopped until monitoring starts; its handler is timerMainTimer.
    QTimer& timerMain() { return m_timerMain; }

    // One tick.
    void timerMainTimer();
    // Reads the interface table, updates the counters, sets the current connection and
    // drops the counters of interfaces that have gone.
    void PollInterfaces();
    // The counter kept under exactly that description, or none.
    TConnection* FindConnection(QStringView description) const;
    bool IsConnected() const { return m_currentConnection != nullptr; }
    // Also refreshes the interface label, on every call. A counter that becomes current is
    // the running block's counter from then on.
    void SetCurrentConnection(TConnection* connection);
    // Changes the monitored connection: a LAN adapter's description or a dial-up entry's
    // name, chosen afresh on the next tick.
    void SetMonitorConnection(const QString& name);
    bool AlertsActive() const;
    void SendAlert(const QString& text, const QString& command, bool stayUntilClosed);
    void setAlertTexts(const AlertTexts& texts) { m_texts = texts; }

    // The alerts re-armed together: the online-time alert by its switch and minutes, the
    // two volume alerts (volume left, allowance used up) by theirs and by the allowance.
    enum class AlertGroup { OnlineTime, Volume };
    void rearmAlerts(AlertGroup group);
    bool onlineAlertSent() const { return m_onlineAlertSent; }
    bool limitAlertSent() const { return m_limitAlertSent; }
    bool exceededAlertSent() const { return m_exceededAlertSent; }

    // The running block, as the session store takes it: what its counter holds (nothing
    // without one), stored as the block and started afresh at the next block's start.
    RunningTotals runningTotals() const;
    // Stores the running block at the end of the session or at the quit, after one more
    // reading of the counters: the block ends between two ticks, and what came since the
    // last one is its own as well.
    void WriteSessionBlock();
    void NewSessionBlock();

    // The bit rate of octets that the latest poll counted, over the time its deltas span:
    // the highest rate, the current rate and the load gauge all take their rates from here,
    // so that after a late tick none of them shows more than the others allow.
    quint64 bitRate(quint64 octets) const { return octets * 8000u / static_cast<quint64>(m_countSpanMs); }

    TConnection* currentConnection() const { return m_currentConnection; }
    // The counter whose totals belong to the running block: the current connection, and
    // still the monitored one while its link is down or the interface table could not be
    // read. None before a connection was first taken and once its block has been ended.
    TConnection* blockConnection() const { return m_blockConnection; }
    const QString& monitorConnectionName() const { return m_monitorConnectionName; }
    int connectionCount() const { return static_cast<int>(m_connections.size()); }
    TConnection* connectionAt(int i) const { return m_connections.at(static_cast<std::size_t>(i)).counter.get(); }

    MonitorSettings settings;
    // The running system's; the data module sets it before the first tick.
    OSVersionClass osVersionClass;
    quint32 FMaxBPS = 1; // highest bit rate, capped by the link speed; never 0
    // The timer's interval, which a tick's deltas are taken to span when the clock cannot say.
    static constexpr qint64 tickIntervalMs = 1000;

private:
    struct Entry {
        QString key;
        std::unique_ptr<TConnection> counter;
        std::uint64_t lastPoll = 0; // the poll that last saw a row of this description
        std::uint64_t fedPoll = 0;  // the poll that last fed the counter from its interface
        std::size_t firstRow = 0;   // the first row of the description in the last poll
    };

    std::size_t findEntry(QStringView key) const; // m_connections.size() when none
    void followReplacedInterfaces();
    bool inPreviousPoll(std::uint32_t index) const;
    void chooseConnection(const platform::InterfaceRow& row, QStringView key, std::size_t entry);
    void storeRunningBlock();
    void endCurrentBlock();
    void raiseMaxBPS(const TConnection& current);
    void checkOnlineTime(const TConnection& current);
    void checkVolume(const TConnection& current);

    platform::Platform& m_platform;
    SessionBlockStore& m_store;
    MonitorHost& m_host;
    AlertChannel& m_alerts;
    QTimer m_timerMain;
    AlertTexts m_texts;

    std::vector<Entry> m_connections; // FConnections: in the order first seen
    TConnection* m_currentConnection = nullptr;
    TConnection* m_blockConnection = nullptr;
    QString m_monitorConnectionName;
    std::vector<platform::InterfaceRow> m_rows;   // kept between polls so a poll allocates nothing
    std::vector<std::uint32_t> m_previousIndexes; // the interfaces of the last poll that read rows
    int m_monitoredRows = 0;                      // rows of this poll that carry the monitored LAN description
    std::uint64_t m_poll = 0;
    qint64 m_lastCountMs = -1;             // monotonic time of the last poll that fed the counters
    qint64 m_countSpanMs = tickIntervalMs; // the time the latest deltas were counted over
    bool m_inTick = false;
    QDateTime m_onlineCountStart; // the counting period m_onlineLimitReached belongs to
    int m_onlineMinutes = 0;
    QDateTime m_onlineLimitReached;
    bool m_onlineAlertSent = false;
    bool m_limitAlertSent = false;
    bool m_exceededAlertSent = false;
};

} // namespace kv
