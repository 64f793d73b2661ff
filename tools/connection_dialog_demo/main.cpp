// Shows the connection choice dialog over this machine's real adapters and phonebook, runs
// the change of connection, and then lets the counter tick on the chosen connection for a
// few seconds, printing what it counts. For looking at the dialog; not delivered.
//
//   connection_dialog_demo [--language 1..4] [--seconds N]

#include "components/i18n/LanguageDispatcher.h"
#include "components/osversion/OSVersionClass.h"
#include "components/osversion/WindowsVersionClass.h"
#include "counter_app/core/services/AlertChannel.h"
#include "counter_app/core/connections/ConnectionChange.h"
#include "counter_app/core/connections/ConnectionChangeHost.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/services/ErrorLog.h"
#include "counter_app/core/services/InterfaceLabel.h"
#include "counter_app/core/monitor/MonitorEngine.h"
#include "counter_app/core/monitor/MonitorHost.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/core/monitor/SessionBlockStore.h"
#include "counter_app/gui/ConnectionImages.h"
#include "counter_app/gui/T_selectConnection.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "platform/widgets/WidgetDialogs.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

namespace {
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

struct PrintingLog final : kv::ErrorLog {
    void LogError(const QString& message) override { out() << "log: " << message << Qt::endl; }
};

struct PrintingLabel final : kv::InterfaceLabel {
    void setInterfaceText(const QString& text) override { out() << "connection label: " << text << Qt::endl; }
};

struct PrintingChangeHost final : kv::ConnectionChangeHost {
    void DeleteAllSessions() override { out() << "all stored blocks deleted" << Qt::endl; }
    void SaveSettings() override { out() << "settings saved" << Qt::endl; }
};

struct NoStore final : kv::SessionBlockStore {
    void WriteSessionBlock() override {}
    void NewSessionBlock() override {}
    void CalculateSums() override {}
    qint64 monthSum() const override { return 0; }
};

struct QuietHost final : kv::MonitorHost {
    void UpdateTrayHint() override {}
    void UpdateCounterDisplay() override {}
    void UpdateSummaryText() override {}
    void UpdateOptionsDisplay() override {}
    void SetDisplaysActive(bool) override {}
    void ShowInterfaceName() override {}
    bool statusWindowVisible() const override { return false; }
    QString alertHeader() const override { return QString(); }
    QString FormatBytesAlert(qint64 bytes) const override { return QString::number(bytes); }
    QString message(const char*) const override { return QString(); }
};

struct NoAlerts final : kv::AlertChannel {
    void setHeader(const QString&) override {}
    void setMaxBlend(quint8) override {}
    void setMessageText(const QStringList&) override {}
    void setLinkbefehl(const QString&) override {}
    void setUseLink(bool) override {}
    int displayDuration() const override { return 0; }
    void setDisplayDuration(int) override {}
    void setHeigth(int) override {}
    void setServername(const QString&) override {}
    void setPicture(const QString&) override {}
    void send() override {}
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"),
                                            QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Ticks after the choice"),
                                           QStringLiteral("seconds"), QStringLiteral("5"));
    parser.addOptions({languageOption, secondsOption});
    parser.process(app);

    std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
    platform->setDialogs(std::make_unique<kv::platform::WidgetDialogs>());
    kv::initOSVersionClass(platform->system());
    kv::initWindowsVersionClass(platform->system());

    kv::LanguageDispatcher dispatcher(kv::demoLanguages({"selectconnection", "options"}));
    dispatcher.setActiveLanguage(parser.value(languageOption).toInt());

    PrintingLog log;
    kv::ConnectionList list(*platform, log, kv::OSVersionClass(), kv::WindowsVersionClass());
    list.GetConnectionsList(kv::ConnectionList::LanAndDialUp);
    for (const auto& entry : list.FConnectionEntries)
        out() << (entry->Kind == kv::TConnectionEntry::Lan ? "LAN     " : "dial-up ") << entry->Name << " | "
              << entry->Device << " | " << entry->IP << Qt::endl;

    kv::T_selectConnection dialog(list, dispatcher, &kv::ProductNames, kv::imglistConnections());
    NoStore store;
    QuietHost host;
    NoAlerts alerts;
    kv::MonitorEngine engine(*platform, store, host, alerts);
    PrintingLabel label;
    PrintingChangeHost changeHost;
    kv::ConnectionChange change(engine, list, dialog, label, platform->dialogs(), changeHost);

    change.ChooseIfUnconfigured();
    if (engine.monitorConnectionName().isEmpty()) {
        out() << "nothing chosen" << Qt::endl;
        return 0;
    }
    out() << "monitoring: " << engine.monitorConnectionName() << Qt::endl;

    int ticks = parser.value(secondsOption).toInt();
    QObject::connect(&engine.timerMain(), &QTimer::timeout, &app, [&] {
        const kv::TConnection* current = engine.currentConnection();
        if (current == nullptr)
            out() << "offline" << Qt::endl;
        else
            out() << current->IfDescription << ": in " << current->InTotal << " bytes, out " << current->OutTotal
                  << " bytes" << Qt::endl;
        if (--ticks <= 0)
            app.quit();
    });
    engine.timerMain().start();
    engine.timerMainTimer();
    return ticks > 0 ? app.exec() : 0;
}
