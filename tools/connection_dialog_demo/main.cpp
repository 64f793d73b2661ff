// Shows the connection choice dialog over this machine's real adapters and phonebook, runs
// the change of connection, and then lets the counter tick on the chosen connection for a
// few seconds, printing what it counts. For looking at the dialog; not delivered.
//
//   connection_dialog_demo [--language 1..4] [--seconds N] [--monitored NAME]
//
// With --monitored the counter already watches that connection (a LAN adapter's description
// or a dial-up entry's name): the dialog opens on it, and choosing another asks whether to
// discard the stored data.

#include "components/i18n/LanguageDispatcher.h"
#include "components/osversion/VersionClasses.h"
#include "counter_app/core/connections/ConnectionChange.h"
#include "counter_app/core/connections/ConnectionChangeHost.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/monitor/MonitorEngine.h"
#include "counter_app/core/outputs/ErrorLog.h"
#include "counter_app/core/outputs/InterfaceLabel.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/connection/T_selectConnection.h"
#include "counter_app/gui/pictures/ConnectionImages.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "platform/widgets/WidgetDialogs.h"
#include "tests/support/counter/QuietAlertChannel.h"
#include "tests/support/counter/QuietMonitorHost.h"
#include "tests/support/counter/QuietSessionBlockStore.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

namespace {
// A single stdout stream, created on first use, shared by the printing classes and the tick
// handler, so their lines come out in the order they were written.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Each of these prints the call it receives, so the console shows what the change of connection
// asks of the log, the label and its host.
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

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // Defaults to "1". The help text maps 1 to German and 4 to Italian.
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"),
                                            QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Ticks after the choice"),
                                           QStringLiteral("seconds"), QStringLiteral("5"));
    const QCommandLineOption monitoredOption(QStringLiteral("monitored"),
                                             QStringLiteral("The connection watched so far"), QStringLiteral("name"));
    parser.addOptions({languageOption, secondsOption, monitoredOption});
    parser.process(app);

    // Widget dialogs give the change of connection real windows, including its question whether to
    // discard the stored data.
    std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
    platform->setDialogs(std::make_unique<kv::platform::WidgetDialogs>());
    const kv::VersionClasses classes = kv::VersionClasses::of(platform->system());

    // Loads only the compiled translations of the "selectconnection" and "options" forms.
    kv::LanguageDispatcher dispatcher(kv::demoLanguages({"selectconnection", "options"}));
    dispatcher.setActiveLanguage(parser.value(languageOption).toInt());

    PrintingLog log;
    kv::ConnectionList list(*platform, log, classes.osVersionClass, classes.windowsVersionClass);
    // Fills the list with LAN and dial-up entries before the dialog opens, then prints kind, name,
    // device and IP of each.
    list.GetConnectionsList(kv::ConnectionList::LanAndDialUp);
    for (const auto& entry : list.FConnectionEntries)
        out() << (entry->Kind == kv::TConnectionEntry::Lan ? "LAN     " : "dial-up ") << entry->Name << " | "
              << entry->Device << " | " << entry->IP << Qt::endl;

    kv::T_selectConnection dialog(list, dispatcher, &kv::ProductNames, kv::imglistConnections());
    kv::test::QuietSessionBlockStore store;
    kv::test::QuietMonitorHost host;
    kv::test::QuietAlertChannel alerts;
    kv::MonitorEngine engine(*platform, store, host, alerts);
    PrintingLabel label;
    PrintingChangeHost changeHost;
    kv::ConnectionChange change(engine, list, dialog, label, platform->dialogs(), changeHost);

    // With --monitored the engine already watches that name before ChangeConnection runs, so the
    // dialog opens on it. Without it, the choice goes through ChooseIfUnconfigured.
    if (parser.isSet(monitoredOption)) {
        engine.SetMonitorConnection(parser.value(monitoredOption));
        change.ChangeConnection();
    } else {
        change.ChooseIfUnconfigured();
    }
    // An empty monitored name after the choice is taken as no choice, and the demo ends without
    // starting the timer.
    if (engine.monitorConnectionName().isEmpty()) {
        out() << "nothing chosen" << Qt::endl;
        return 0;
    }
    out() << "monitoring: " << engine.monitorConnectionName() << Qt::endl;

    // Counts down once per timer timeout. For example, --seconds 5 quits on the fifth timeout. A
    // value that is not a number gives 0.
    int ticks = parser.value(secondsOption).toInt();
    // The handler captures ticks and engine by reference; both live in main until app.exec()
    // returns. It is connected before the timer starts, so no timeout is missed.
    QObject::connect(&engine.timerMain(), &QTimer::timeout, &app, [&] {
        // A null current connection is printed as offline.
        const kv::TConnection* current = engine.currentConnection();
        if (current == nullptr)
            out() << "offline" << Qt::endl;
        else
            out() << current->IfDescription << ": in " << current->InTotal << " bytes, out " << current->OutTotal
                  << " bytes" << Qt::endl;
        // Predecrement: with ticks at 1, the first timeout quits.
        if (--ticks <= 0)
            app.quit();
    });
    engine.timerMain().start();
    engine.timerMainTimer();
    // With --seconds 0 or less, the event loop is never entered and the demo exits with 0 right
    // after the choice.
    return ticks > 0 ? app.exec() : 0;
}
