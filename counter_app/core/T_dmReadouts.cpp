// The data module's read-outs: the status window's and the volume page's, the summary
// line, the tray hint, the status popup and the automatic showing of the status.
#include "components/i18n/LanguageDispatcher.h"
#include "components/tray/TrayView.h"
#include "counter_app/core/OptionsWindowView.h"
#include "counter_app/core/T_dm.h"
#include "counter_app/core/outputs/AlertChannel.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/core/text/FormatBitRate.h"
#include "counter_app/core/text/ProductNames.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {
constexpr qint64 megabyte = 1048576;
const QChar carriageReturn(13);

// One bar of the load gauge: the share of the highest bit rate that one direction's rate
// makes, 100 / maxBps * rate, rounded half to even on the exact quotient. Done in integers:
// in floating point 100 / 192 * 120 lands a hair above 62.5 and lights one percent too many,
// on hundreds of rates.
int gaugePercent(quint32 maxBps, quint64 bitsPerSecond) {
    const quint64 divisor = std::max<quint32>(maxBps, 1);
    const quint64 dividend = bitsPerSecond * 100u;
    quint64 percent = dividend / divisor;
    const quint64 twiceRest = (dividend % divisor) * 2;
    if (twiceRest > divisor || (twiceRest == divisor && percent % 2 == 1))
        ++percent;
    // Above the highest rate only when the link speed capped it; the gauge clips.
    return percent >= quint64(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(percent);
}
} // namespace

qint64 T_dm::sessionBytes() const {
    const TConnection* current = m_engine.currentConnection();
    return current != nullptr ? current->InTotal + current->OutTotal : 0;
}

qint64 T_dm::usedBytes() const {
    return sessionBytes() + m_store.FMonthSum;
}

qint64 T_dm::allowanceBytes() const {
    return settings().FDownloadMonthVolume * megabyte;
}

StatusReadouts T_dm::sessionReadouts() const {
    const TConnection& current = *m_engine.currentConnection();
    StatusReadouts readouts;
    readouts.sessionVolume = m_texts.bytes.FormatBytesLCD(current.InTotal + current.OutTotal);
    readouts.sessionVolumeIn = m_texts.bytes.FormatBytesLCD(current.InTotal);
    readouts.sessionVolumeOut = m_texts.bytes.FormatBytesLCD(current.OutTotal);
    readouts.workloadLeft = gaugePercent(m_engine.FMaxBPS, m_engine.bitRate(current.InDelta));
    readouts.workloadRight = gaugePercent(m_engine.FMaxBPS, m_engine.bitRate(current.OutDelta));
    readouts.alarm = m_engine.AlertsActive();
    return readouts;
}

void T_dm::UpdateCounterDisplay() {
    // A hidden window is brought up to date when it shows again.
    if (!IsConnected() || !m_status.isShowing())
        return;
    m_status.showReadouts(sessionReadouts());
}

void T_dm::UpdateSummaryText() {
    if (!IsConnected())
        return;
    // Without an allowance there is no volume left to show. A kind beyond the last (only
    // a hand-edited registry value holds one) would leave the line empty for good, since
    // the change button steps only the known kinds: it starts the cycle afresh as well.
    const SummaryKind kind = summaryKind();
    if ((kind == SummaryKind::VolumeLeft && !settings().FDownloadMonth) || kind > SummaryKind::VolumeLeft)
        SetSummaryType(SummaryKind::HighestRate);
    if (!m_status.isShowing())
        return;

    const TConnection& current = *m_engine.currentConnection();
    QString line;
    switch (summaryKind()) {
    case SummaryKind::HighestRate:
        line = message("IDS_35") + FormatBitRate(m_engine.FMaxBPS);
        break;
    case SummaryKind::CurrentRate: {
        // Held to 32 bits as the highest rate is, which it never exceeds but on a link whose
        // speed capped the highest rate.
        const quint64 rate = m_engine.bitRate(quint64{current.InDelta} + current.OutDelta);
        line = message("IDS_36") + FormatBitRate(quint32(std::min<quint64>(rate, std::numeric_limits<quint32>::max())));
        break;
    }
    case SummaryKind::MonthTotal:
        line = message("IDS_37") + m_texts.bytes.FormatBytes(usedBytes());
        break;
    case SummaryKind::WeekTotal:
        line = message("IDS_38") + m_texts.bytes.FormatBytes(sessionBytes() + m_store.FWeekSum);
        break;
    case SummaryKind::VolumeLeft: {
        const qint64 left = allowanceBytes() - usedBytes();
        line = message("IDS_41") + (left > 0 ? m_texts.bytes.FormatBytes(left) : message("IDS_40"));
        break;
    }
    }
    m_status.SetSummaryText(line);
}

void T_dm::UpdateOptionsDisplay() {
    if (!IsConnected() || !m_options.isShowing())
        return;
    const TConnection& current = *m_engine.currentConnection();
    const qint64 session = sessionBytes();
    VolumePageReadouts page;
    page.session = sessionReadouts();
    page.weekVolume = m_texts.bytes.FormatBytesLCD(session + m_store.FWeekSum);
    page.weekVolumeIn = m_texts.bytes.FormatBytesLCD(current.InTotal + m_store.FWeekIn);
    page.weekVolumeOut = m_texts.bytes.FormatBytesLCD(current.OutTotal + m_store.FWeekOut);
    page.monthVolume = m_texts.bytes.FormatBytesLCD(usedBytes());
    page.monthVolumeIn = m_texts.bytes.FormatBytesLCD(current.InTotal + m_store.FMonthIn);
    page.monthVolumeOut = m_texts.bytes.FormatBytesLCD(current.OutTotal + m_store.FMonthOut);
    page.leftActive = settings().FDownloadMonth;
    if (settings().FDownloadMonth) {
        const qint64 left = allowanceBytes() - usedBytes();
        page.leftVolume = left > 0 ? m_texts.bytes.FormatBytesLCD(left) : message("IDS_40");
    } else {
        // A switched-off read-out does not draw it.
        page.leftVolume = message("IDS_39");
    }
    m_options.showVolumePage(page);
}

void T_dm::UpdateTrayHint() {
    // Without a notification area nobody can ask for the hint; the tick after the icon appears
    // writes it.
    if (!m_tray.hintVisible())
        return;
    QString hint = ProductNames(m_language.activeLanguage());
    hint += carriageReturn;
    hint += carriageReturn;
    if (!IsConnected()) {
        hint += message("IDS_49");
    } else {
        hint += message("IDS_47") + m_texts.bytes.FormatBytesLCD(sessionBytes());
        if (settings().FDownloadMonth) {
            const qint64 left = allowanceBytes() - usedBytes();
            hint += carriageReturn;
            hint += message("IDS_44") + (left > 0 ? m_texts.bytes.FormatBytesLCD(left) : message("IDS_40"));
        }
    }
    m_tray.setHint(hint);
}

void T_dm::ShowStatusPopup() {
    QStringList lines;
    if (const TConnection* current = m_engine.currentConnection()) {
        lines << message("IDS_50") + m_texts.bytes.FormatBytesPopup(current->InTotal + current->OutTotal)
              << message("IDS_51") + m_texts.bytes.FormatBytesPopup(current->InTotal)
              << message("IDS_52") + m_texts.bytes.FormatBytesPopup(current->OutTotal)
              << message("IDS_53") + m_texts.bytes.FormatBytesPopup(usedBytes());
    } else {
        lines << message("IDS_49");
    }
    m_alerts.setHeader(m_texts.alertHeader);
    m_alerts.setMaxBlend(m_status.isShowing() ? 255 : 180);
    // The popup's height stays for the alerts that follow.
    m_alerts.setHeigth(90);
    m_alerts.setMessageText(lines);
    // The display duration is the sender's own, so the popup fades by itself.
    m_alerts.send();
}

SummaryKind T_dm::summaryKind() const {
    return SummaryKind(settings().FSummaryType);
}

void T_dm::SetSummaryType(SummaryKind kind) {
    settings().FSummaryType = quint8(kind);
}

void T_dm::NextSummaryType() {
    if (!IsConnected())
        return;
    // A kind beyond the last stays for UpdateSummaryText to put right.
    const SummaryKind kind = summaryKind();
    if (kind < SummaryKind::VolumeLeft)
        SetSummaryType(SummaryKind(quint8(kind) + 1));
    else if (kind == SummaryKind::VolumeLeft)
        SetSummaryType(SummaryKind::HighestRate);
    UpdateSummaryText();
}

void T_dm::SetDisplaysActive(bool on) {
    const bool alarm = on && m_engine.AlertsActive();
    m_status.SetDisplaysActive(on, alarm);
    m_options.SetDisplaysActive(on, alarm);
}

void T_dm::timerAutoViewTimer() {
    if (m_status.isShowing())
        return;
    if (settings().FExtendedStatuswindow)
        m_status.ShowTemporarily();
    else
        ShowStatusPopup();
}

} // namespace kv
