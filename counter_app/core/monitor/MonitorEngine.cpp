#include "counter_app/core/monitor/MonitorEngine.h"

#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/monitor/ConnectionNames.h"
#include "counter_app/core/monitor/MonitorHost.h"
#include "counter_app/core/monitor/SessionBlockStore.h"
#include "counter_app/core/outputs/AlertChannel.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/RemoteAccess.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {
constexpr qint64 megabyte = 1048576;

// The 95 family and Windows 2000 report no usable link state: there the row's presence
// means the link is up.
bool presenceMeansUp(OSVersionClass osVersionClass) {
    return osVersionClass.isNinetyFiveFamily() || osVersionClass == OSVersionClass::Windows2000;
}

QString withArgument(QString text, const QString& argument) {
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, argument);
    return text;
}
} // namespace

MonitorEngine::MonitorEngine(platform::Platform& platform, SessionBlockStore& store, MonitorHost& host,
                             AlertChannel& alerts, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_store(store)
    , m_host(host)
    , m_alerts(alerts) {
    m_timerMain.setInterval(static_cast<int>(tickIntervalMs));
    connect(&m_timerMain, &QTimer::timeout, this, &MonitorEngine::timerMainTimer);
}

MonitorEngine::~MonitorEngine() = default;

std::size_t MonitorEngine::findEntry(QStringView key) const {
    for (std::size_t i = 0; i < m_connections.size(); ++i) {
        if (ConnectionNames::sameName(m_connections[i].key, key))
            return i;
    }
    return m_connections.size();
}

TConnection* MonitorEngine::FindConnection(QStringView description) const {
    const std::size_t i = findEntry(description);
    return i < m_connections.size() ? m_connections[i].counter.get() : nullptr;
}

void MonitorEngine::SetCurrentConnection(TConnection* connection) {
    m_currentConnection = connection;
    if (connection != nullptr)
        m_blockConnection = connection;
    m_host.ShowInterfaceName();
}

bool MonitorEngine::AlertsActive() const {
    return IsConnected() && (settings.FAlertOnline || settings.FAlertLimit);
}

void MonitorEngine::timerMainTimer() {
    // An alert hand-over waits for its receiver; a tick that comes due meanwhile is
    // dropped rather than run inside this one, which holds the current counter.
    if (m_inTick)
        return;
    m_inTick = true;

    PollInterfaces();
    m_host.UpdateTrayHint();
    if (IsConnected()) {
        const TConnection& current = *m_currentConnection;
        raiseMaxBPS(current);

        m_host.UpdateCounterDisplay();
        m_host.UpdateSummaryText();
        m_host.UpdateOptionsDisplay();
        checkOnlineTime(current);
        // Only while the alert just sent (if any) has not let go of the connection.
        if (m_currentConnection == &current)
            checkVolume(current);
    }
    m_inTick = false;
}

void MonitorEngine::raiseMaxBPS(const TConnection& current) {
    // The deltas span the time since the previous poll, which is a second only while the
    // timer keeps its pace: after a stopped process or a busy machine the same octets came
    // over many seconds. 64 bits, since a second of a fast link overflows 32 once times 8.
    const quint64 rate = bitRate(quint64{current.InDelta} + current.OutDelta);
    if (rate > FMaxBPS)
        FMaxBPS = static_cast<quint32>(std::min<quint64>(rate, std::numeric_limits<quint32>::max()));
    // Also a stored maximum from an earlier session: no link carries more than its speed.
    if (current.LinkSpeed < FMaxBPS)
        FMaxBPS = current.LinkSpeed;
    // The gauge divides by the highest rate.
    if (FMaxBPS == 0)
        FMaxBPS = 1;
}

void MonitorEngine::checkOnlineTime(const TConnection& current) {
    if (!settings.FAlertOnline || m_onlineAlertSent)
        return;
    // The limit is a time of day, so only 1 minute up to 23 hours 59 minutes can be reached.
    const int minutes = settings.FAlertOnlinetime;
    if (minutes < 1 || minutes >= 24 * 60)
        return;
    // The moment the limit is reached is worked out once per counting period; a tick then
    // only compares it with the clock, which spares it two time-zone conversions.
    if (current.CountStart != m_onlineCountStart || minutes != m_onlineMinutes) {
        m_onlineCountStart = current.CountStart;
        m_onlineMinutes = minutes;
        m_onlineLimitReached = current.CountStart.addSecs(qint64{minutes} * 60);
    }
    if (m_platform.clock().now() <= m_onlineLimitReached)
        return;
    SendAlert(m_texts.onlineFor + QString::number(minutes) + m_texts.onlineAfter, QString(), true);
    m_onlineAlertSent = true;
}

void MonitorEngine::checkVolume(const TConnection& current) {
    if (!settings.FAlertLimit)
        return;
    const qint64 left =
        settings.FDownloadMonthVolume * megabyte - (m_store.monthSum() + current.InTotal + current.OutTotal);
    if (left < 0) {
        if (!m_exceededAlertSent) {
            SendAlert(m_texts.usedUp, QString(), true);
            m_exceededAlertSent = true;
        }
    } else if (settings.FAlertLimitVolume * megabyte > left && !m_limitAlertSent) {
        SendAlert(withArgument(m_texts.volumeLeft, m_texts.bytes.FormatBytesAlert(left)), QString(), true);
        m_limitAlertSent = true;
    }
}

void MonitorEngine::PollInterfaces() {
    ++m_poll;
    // An unreadable table is taken as a passing fault: the counters stay as they are and
    // no block is written, only the current connection is let go for this tick.
    if (!m_platform.interfaces().read(m_rows) || m_rows.empty()) {
        SetCurrentConnection(nullptr);
        return;
    }
    // A clock that has not moved (two polls within a millisecond) gives no time to divide
    // by: the deltas are then taken as the timer's second.
    const qint64 nowMs = m_platform.clock().monotonicMs();
    m_countSpanMs = m_lastCountMs >= 0 && nowMs > m_lastCountMs ? nowMs - m_lastCountMs : tickIntervalMs;
    m_lastCountMs = nowMs;

    m_monitoredRows = 0;
    if (settings.FMonitorConnectionType == MonitorSettings::Lan) {
        for (const platform::InterfaceRow& row : m_rows) {
            if (ConnectionNames::sameName(row.description, m_monitorConnectionName))
                ++m_monitoredRows;
        }
    }

    for (std::size_t at = 0; at < m_rows.size(); ++at) {
        const platform::InterfaceRow& row = m_rows[at];
        const QStringView key = ConnectionNames::trimmed(row.description);
        std::size_t entry = findEntry(key);
        if (entry == m_connections.size()) {
            m_connections.push_back(
                {key.toString(), std::make_unique<TConnection>(row, m_platform.clock().now(), m_platform.addresses())});
        }
        // Rows that share a description (several dial-up links at once) share one counter,
        // which counts one interface, told by its index: fed from each row in turn it would
        // take the jumps between their counters for traffic.
        Entry& counted = m_connections[entry];
        if (counted.lastPoll != m_poll) {
            counted.lastPoll = m_poll;
            counted.firstRow = at;
        }
        if (counted.fedPoll != m_poll && row.index == counted.counter->IfIndex) {
            counted.fedPoll = m_poll;
            counted.counter->Update(row.inOctets, row.outOctets, row.speed);
        }
        chooseConnection(row, key, entry);
    }
    followReplacedInterfaces();

    for (std::size_t i = m_connections.size(); i-- > 0;) {
        if (m_connections[i].lastPoll == m_poll)
            continue;
        // The running block's traffic is stored also when the interface goes while its link
        // is down: the counter counted it, and it goes with the counter.
        if (m_connections[i].counter.get() == m_blockConnection)
            endCurrentBlock();
        m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(i));
    }

    m_previousIndexes.clear();
    for (const platform::InterfaceRow& row : m_rows)
        m_previousIndexes.push_back(row.index);
}

// A counter whose interface is not in the table while its description is takes the first
// row of the description. Between two readings an interface can be deleted and made again
// under a new index (a USB adapter across suspend and resume, or a process that was stopped
// meanwhile): its counters start from zero, and compared with the old interface's last
// reading they would lose that much of the new interface's traffic.
void MonitorEngine::followReplacedInterfaces() {
    for (Entry& entry : m_connections) {
        if (entry.lastPoll != m_poll || entry.fedPoll == m_poll)
            continue;
        const platform::InterfaceRow& row = m_rows[entry.firstRow];
        entry.counter->Follow(row, !inPreviousPoll(row.index), m_platform.addresses());
        entry.fedPoll = m_poll;
        entry.counter->Update(row.inOctets, row.outOctets, row.speed);
    }
}

bool MonitorEngine::inPreviousPoll(std::uint32_t index) const {
    return std::find(m_previousIndexes.begin(), m_previousIndexes.end(), index) != m_previousIndexes.end();
}

void MonitorEngine::chooseConnection(const platform::InterfaceRow& row, QStringView key, std::size_t entry) {
    switch (settings.FMonitorConnectionType) {
    case MonitorSettings::Lan:
        if (!ConnectionNames::sameName(key, m_monitorConnectionName))
            return;
        // Several interfaces carry the monitored description: which of them was chosen
        // cannot be told, and taking one may count another adapter than the chosen one. None
        // is taken, as when no interface carries it; the start logs the candidates.
        if (m_monitoredRows > 1) {
            SetCurrentConnection(nullptr);
            m_host.SetDisplaysActive(false);
            return;
        }
        if (presenceMeansUp(osVersionClass) || row.operStatus == platform::InterfaceRow::Connected ||
            row.operStatus == platform::InterfaceRow::Operational) {
            SetCurrentConnection(FindConnection(m_monitorConnectionName));
            m_host.SetDisplaysActive(true);
        } else {
            // The link is down for now: the counter keeps its totals and becomes current
            // again when the link returns, within the same block.
            SetCurrentConnection(nullptr);
            m_host.SetDisplaysActive(false);
        }
        return;
    case MonitorSettings::DialUp: {
        if (!ConnectionNames::containsText(key, u"ppp/slip"))
            return;
        platform::RemoteAccess& remote = m_platform.remoteAccess();
        // The connection is taken only when the list of active connections has just
        // changed; otherwise the current connection stays what it was.
        if (!remote.queryActive())
            return;
        for (int i = 0; i < remote.activeCount(); ++i) {
            if (!ConnectionNames::sameName(remote.entryName(i), m_monitorConnectionName))
                continue;
            const auto state = remote.connectStatus(remote.handle(i));
            if (state.ok() && *state == platform::RemoteAccess::ConnectionState::Connected) {
                SetCurrentConnection(m_connections[entry].counter.get());
                m_host.SetDisplaysActive(true);
            }
            break;
        }
        return;
    }
    default:
        return;
    }
}

void MonitorEngine::rearmAlerts(AlertGroup group) {
    switch (group) {
    case AlertGroup::OnlineTime:
        m_onlineAlertSent = false;
        return;
    case AlertGroup::Volume:
        m_limitAlertSent = false;
        m_exceededAlertSent = false;
        return;
    }
}

// The block's counter, not only the current connection: traffic counted before the link
// went down is the block's as well, and is stored when the block ends.
RunningTotals MonitorEngine::runningTotals() const {
    if (m_blockConnection == nullptr)
        return {};
    return {m_blockConnection->InTotal, m_blockConnection->OutTotal};
}

void MonitorEngine::WriteSessionBlock() {
    // A tick in progress (waiting for an alert's receiver) has just read the counters.
    if (!m_inTick)
        PollInterfaces();
    storeRunningBlock();
}

void MonitorEngine::storeRunningBlock() {
    m_store.WriteSessionBlock(runningTotals());
}

void MonitorEngine::NewSessionBlock() {
    const QDateTime start = m_platform.clock().now();
    m_store.NewSessionBlock(start);
    // The block's counter counts from the new block's start.
    if (m_blockConnection != nullptr)
        m_blockConnection->Reset(start);
}

void MonitorEngine::endCurrentBlock() {
    storeRunningBlock();
    NewSessionBlock();
    m_store.CalculateSums();
    m_host.SetDisplaysActive(false);
    SetCurrentConnection(nullptr);
    m_blockConnection = nullptr;
}

void MonitorEngine::SetMonitorConnection(const QString& name) {
    const QStringView trimmed = ConnectionNames::trimmed(name);
    // Letter case counts here: a name that differs only in case is a change.
    if (trimmed == m_monitorConnectionName)
        return;
    // The old connection's block is stored, also when its link is down at this moment.
    if (m_blockConnection != nullptr) {
        storeRunningBlock();
        NewSessionBlock();
        m_store.CalculateSums();
    }
    if (IsConnected())
        FMaxBPS = 1;
    m_host.SetDisplaysActive(false);
    // The caller refreshes the interface label.
    m_currentConnection = nullptr;
    m_blockConnection = nullptr;
    m_monitorConnectionName = trimmed.toString();
}

void MonitorEngine::SendAlert(const QString& text, const QString& command, bool stayUntilClosed) {
    m_alerts.setHeader(m_texts.header);
    m_alerts.setMaxBlend(m_host.statusWindowVisible() ? 255 : 180);
    m_alerts.setMessageText(QStringList{text});
    m_alerts.setLinkbefehl(command);
    m_alerts.setUseLink(!ConnectionNames::trimmed(command).isEmpty());
    const int displayDuration = m_alerts.displayDuration();
    if (stayUntilClosed)
        m_alerts.setDisplayDuration(0);
    m_alerts.send();
    m_alerts.setDisplayDuration(displayDuration);
}

} // namespace kv
