#pragma once

#include "components/osversion/OSVersionClass.h"
#include "counter_app/core/connections/ConnectionChange.h"
#include "counter_app/core/connections/ConnectionChangeHost.h"
#include "counter_app/core/connections/ConnectionChooser.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/outputs/InterfaceLabel.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSystemInfo.h"
#include "tests/counter/doubles/MonitorDoubles.h"

#include <QList>
#include <QStringList>

// Stand-ins for the windows around the connection list and the change of connection.
namespace kv::test {

class RecordingLog final : public ErrorLog {
public:
    void LogError(const QString& message) override { lines.append(message); }
    QStringList lines;
};

class RecordingLabel final : public InterfaceLabel {
public:
    void setInterfaceText(const QString& value) override {
        text = value;
        ++changes;
    }
    QString text = QStringLiteral("(design text)");
    int changes = 0;
};

// The choice dialog as a user answers it: OK or not, with a row selected or none.
class ScriptedChooser final : public ConnectionChooser {
public:
    void FillConnectionList() override { ++fills; }
    void selectConnection(const QString& monitoredName) override { preselected = monitoredName; }
    bool showModal() override {
        ++showings;
        return ok;
    }
    std::optional<Row> selectedRow() const override { return row; }

    bool ok = true;
    std::optional<Row> row;
    int fills = 0;
    int showings = 0;
    std::optional<QString> preselected;
};

// The report page and the settings: the deletion empties the recorded blocks.
class RecordingChangeHost final : public ConnectionChangeHost {
public:
    RecordingChangeHost(Journal& journal, RecordingStore& store)
        : m_journal(journal)
        , m_store(store) {}
    void DeleteAllSessions() override {
        m_journal.add(QStringLiteral("DeleteAllSessions"));
        m_store.storedBlocks.clear();
    }
    void SaveSettings() override { m_journal.add(QStringLiteral("SaveSettings")); }

private:
    Journal& m_journal;
    RecordingStore& m_store;
};

// The data module's connection list and monitoring on a fake machine, with the options
// window's change of connection.
struct ConnectionScene {
    fake::FakePlatform fake;
    Journal journal;
    RecordingStore store{journal};
    RecordingHost host{journal};
    RecordingAlerts alerts{journal};
    MonitorEngine engine{fake.platform(), store, host, alerts};
    RecordingLog log;
    RecordingLabel label;
    ScriptedChooser chooser;
    RecordingChangeHost changeHost{journal, store};
    ConnectionList list;
    ConnectionChange change{engine, list, chooser, label, fake.platform().dialogs(), changeHost};

    explicit ConnectionScene(OSVersionClass osVersionClass = OSVersionClass::Version6,
                             WindowsVersionClass windowsVersionClass = WindowsVersionClass::Version60)
        : list(fake.platform(), log, osVersionClass, windowsVersionClass) {
        engine.osVersionClass = osVersionClass; // version 6: the link state of a row counts
    }
};

} // namespace kv::test
