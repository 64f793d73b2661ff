#pragma once

#include "counter_app/core/monitor/MonitorEngine.h"
#include "counter_app/core/monitor/MonitorHost.h"
#include "counter_app/core/monitor/SessionBlockStore.h"
#include "counter_app/core/outputs/AlertChannel.h"

#include <QStringList>

// Stand-ins for the data module around the monitoring engine. Each writes what it is asked
// to do into one shared journal, so a test can check the order of the steps.
namespace kv::test {

struct Journal {
    QStringList entries;
    void add(const QString& entry) { entries.append(entry); }
    qsizetype count(const QString& entry) const { return entries.count(entry); }
};

// The session store: a block with traffic is stored with the totals it is handed, as the
// real store does, and each new block's start is kept.
class RecordingStore final : public SessionBlockStore {
public:
    explicit RecordingStore(Journal& journal)
        : m_journal(journal) {}

    void WriteSessionBlock(const RunningTotals& totals) override {
        m_journal.add(QStringLiteral("WriteSessionBlock"));
        if (totals.sum() != 0)
            storedBlocks.append(totals.sum());
    }
    void NewSessionBlock(const QDateTime& start) override {
        m_journal.add(QStringLiteral("NewSessionBlock"));
        blockStarts.append(start);
    }
    void CalculateSums() override { m_journal.add(QStringLiteral("CalculateSums")); }
    qint64 monthSum() const override { return FMonthSum; }

    qint64 FMonthSum = 0;
    QList<qint64> storedBlocks;
    QList<QDateTime> blockStarts;

private:
    Journal& m_journal;
};

class RecordingHost final : public MonitorHost {
public:
    explicit RecordingHost(Journal& journal)
        : m_journal(journal) {}

    void UpdateTrayHint() override { m_journal.add(QStringLiteral("UpdateTrayHint")); }
    void UpdateCounterDisplay() override { m_journal.add(QStringLiteral("UpdateCounterDisplay")); }
    void UpdateSummaryText() override { m_journal.add(QStringLiteral("UpdateSummaryText")); }
    void UpdateOptionsDisplay() override { m_journal.add(QStringLiteral("UpdateOptionsDisplay")); }
    void SetDisplaysActive(bool on) override {
        displaysActive = on;
        m_journal.add(on ? QStringLiteral("DisplaysOn") : QStringLiteral("DisplaysOff"));
    }
    void ShowInterfaceName() override { ++interfaceNameShown; }
    bool statusWindowVisible() const override { return statusVisible; }

    bool displaysActive = false;
    bool statusVisible = false;
    int interfaceNameShown = 0;

private:
    Journal& m_journal;
};

// The monitoring's alerts in English, as the data module hands them down.
inline AlertTexts englishAlertTexts() {
    AlertTexts texts;
    texts.header = QStringLiteral("Solwen volume counter");
    texts.onlineFor = QStringLiteral("You have been online for ");
    texts.onlineAfter = QStringLiteral(" min.");
    texts.usedUp = QStringLiteral("You have already used up your download volume.");
    texts.volumeLeft = QStringLiteral("You have a volume of %s remaining.");
    texts.bytes = ByteFormatter::counterUnits();
    return texts;
}

// The alert sender: keeps its properties like the component and records every send.
class RecordingAlerts final : public AlertChannel {
public:
    struct Sent {
        QString header;
        quint8 maxBlend = 0;
        QStringList lines;
        QString command;
        bool useLink = false;
        int displayDuration = 0;
        int heigth = 0;
    };

    explicit RecordingAlerts(Journal& journal)
        : m_journal(journal) {}

    void setHeader(const QString& header) override { m_current.header = header; }
    void setMaxBlend(quint8 value) override { m_current.maxBlend = value; }
    void setMessageText(const QStringList& lines) override { m_current.lines = lines; }
    void setLinkbefehl(const QString& command) override { m_current.command = command; }
    void setUseLink(bool on) override { m_current.useLink = on; }
    int displayDuration() const override { return m_current.displayDuration; }
    void setDisplayDuration(int ms) override { m_current.displayDuration = ms; }
    void setHeigth(int pixels) override { m_current.heigth = pixels; }
    void setServername(const QString& name) override { servername = name; }
    void setPicture(const QString& resourceName) override { picture = resourceName; }
    void send() override {
        sent.append(m_current);
        m_journal.add(QStringLiteral("Alert: ") + m_current.lines.join(QLatin1Char('\n')));
    }

    QList<Sent> sent;
    QString servername;
    QString picture;

private:
    Journal& m_journal;
    Sent m_current{QString(), 180, QStringList(), QString(), false, 5000, 0};
};

} // namespace kv::test
