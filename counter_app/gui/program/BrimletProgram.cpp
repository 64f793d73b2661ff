#include "counter_app/gui/program/BrimletProgram.h"

#include "components/i18n/LanguageDispatcher.h"
#include "components/tray/TrayIconView.h"
#include "counter_app/core/T_dm.h"
#include "counter_app/core/connections/ConnectionChange.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/connection/T_selectConnection.h"
#include "counter_app/gui/info/T_info.h"
#include "counter_app/gui/options/T_options.h"
#include "counter_app/gui/pictures/ConnectionImages.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "counter_app/gui/program/DataModuleHost.h"
#include "counter_app/gui/program/ErrorLogFile.h"
#include "counter_app/gui/program/ProgramStart.h"
#include "counter_app/gui/program/SendalertChannel.h"
#include "counter_app/gui/program/T_main.h"
#include "counter_app/gui/status/T_counter.h"
#include "platform/FreedMemory.h"
#include "platform/NamedMutex.h"
#include "platform/Platform.h"
#include "platform/SessionEndNotifier.h"
#include "platform/widgets/WidgetDialogs.h"
#include "platform/widgets/XcbDisplayWatch.h"

#include <QApplication>
#include <QPixmap>
#include <QScopeGuard>
#include <QTimer>

namespace kv {

namespace {
// Long enough for the status window's first paint and the first ticks of the monitoring.
constexpr int StartSettledMs = 3000;

// The connection choice dialog, made when a change of connection first asks for it (most
// sessions keep the connection they started with) and kept for the next change.
class DeferredConnectionChooser final : public ConnectionChooser {
    Q_DISABLE_COPY_MOVE(DeferredConnectionChooser)

public:
    DeferredConnectionChooser(ConnectionList& connections, LanguageDispatcher& languages)
        : m_connections(connections)
        , m_languages(languages) {}
    ~DeferredConnectionChooser() override = default;

    void FillConnectionList() override { dialog().FillConnectionList(); }
    void selectConnection(const QString& monitoredName) override { dialog().selectConnection(monitoredName); }
    bool showModal() override { return dialog().showModal(); }
    std::optional<Row> selectedRow() const override { return m_dialog ? m_dialog->selectedRow() : std::nullopt; }

private:
    T_selectConnection& dialog() {
        if (!m_dialog)
            m_dialog =
                std::make_unique<T_selectConnection>(m_connections, m_languages, &ProductNames, imglistConnections());
        return *m_dialog;
    }

    ConnectionList& m_connections;
    LanguageDispatcher& m_languages;
    std::unique_ptr<T_selectConnection> m_dialog;
};

} // namespace

BrimletProgram::BrimletProgram(platform::Platform& platform, bool machineSettingsWritable)
    : m_platform(platform) {
    m_main = std::make_unique<T_main>(platform);
    LanguageDispatcher& languages = m_main->siLangDispatcher();
    m_options = std::make_unique<T_options>(platform, languages, machineSettingsWritable);
    m_counter = std::make_unique<T_counter>(languages);
    m_alerts = std::make_unique<SendalertChannel>(platform);
    m_dm = std::make_unique<T_dm>(platform, *m_counter, *m_options, m_main->trayMain(), m_options->settingsControls(),
                                  *m_alerts, *m_main, languages, machineSettingsWritable);
    m_host = std::make_unique<DataModuleHost>(*m_dm, *m_options);
    m_main->attach(*m_host, *m_counter);

    // The settings load runs the settings page's handlers, so the page knows them first.
    m_options->attachSettings(m_dm->settingsHandlers(), m_dm->settings());
    m_options->setAlarmImages(QPixmap::fromImage(ProgramPictures::alarm(0)),
                              QPixmap::fromImage(ProgramPictures::alarm(1)));
    m_options->setChangeConnection([this] { m_host->ChangeConnection(); });
    m_dm->DataModuleCreate();

    m_selectConnection = std::make_unique<DeferredConnectionChooser>(*m_dm->connectionList(), languages);
    m_connectionChange = std::make_unique<ConnectionChange>(m_dm->engine(), *m_dm->connectionList(),
                                                            *m_selectConnection, *m_host, platform.dialogs(), *m_host);
    m_host->setConnectionChange(*m_connectionChange);
    // Only the options window's caption button opens the About box, which few ever press: it
    // is made then, and kept for the next time.
    m_options->setAboutBox([this]() -> T_info& {
        if (!m_info)
            m_info = std::make_unique<T_info>(m_platform);
        return *m_info;
    });

    QObject::connect(m_counter.get(), &T_counter::optionsPageRequested, m_options.get(), &T_options::showPage);
    QObject::connect(m_counter.get(), &T_counter::nextSummaryRequested, m_dm.get(), &T_dm::NextSummaryType);
    QObject::connect(m_counter.get(), &T_counter::quitRequested, m_main.get(), &T_main::QuitApplication);
    // The tick writes only the windows that are seen; one that shows again catches up at once.
    QObject::connect(m_counter.get(), &T_counter::shown, m_dm.get(), [this] {
        m_dm->UpdateCounterDisplay();
        m_dm->UpdateSummaryText();
    });
    QObject::connect(m_options.get(), &T_options::shown, m_dm.get(), &T_dm::UpdateOptionsDisplay);
}

BrimletProgram::~BrimletProgram() = default;

void BrimletProgram::start() {
    m_options->PrepareWindow();
    m_main->StartMonitoring();
}

int BrimletProgram::run(int& argc, char** argv) {
    // Before anything else: a session end that comes while the program starts is kept and
    // takes effect at the next step, instead of killing the process with nothing saved.
    platform::SessionEndNotifier::watchLinuxSignals();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvbrimlet"));
    // The program lives in the notification area: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The end of the session: the desktop's session manager asks the program to save, or the
    // service manager sends a termination signal at logout and shutdown. Either way the
    // running block and the settings are stored before the program goes. Until the data
    // module exists and has loaded the settings there is nothing to store, and saving would
    // put the default settings in place of the user's. QCoreApplication::exit() also ends a
    // dialog that runs its own event loop (the information box, the connection choice), and
    // every dialog after it returns at once.
    const std::unique_ptr<platform::SessionEndNotifier> sessionEnd = platform::SessionEndNotifier::createLinux();
    BrimletProgram* running = nullptr;
    const auto endSession = [&running] {
        if (running != nullptr)
            running->main().EndSession();
        QCoreApplication::exit(0);
    };
    QObject::connect(sessionEnd.get(), &platform::SessionEndNotifier::sessionEnding, &application, endSession);
    if (sessionEnd->ending())
        return 0;
    // At many logouts the display goes before the end signal comes: that ends the session too.
    const platform::XcbDisplayWatch displayWatch(*sessionEnd);

    const std::unique_ptr<platform::Platform> platform = platform::Platform::createLinuxLocal();
    platform->setDialogs(std::make_unique<platform::WidgetDialogs>());

    // The main form keeps the log from its creation on; the start's rules write to it before.
    ErrorLogFile startLog(*platform);
    const ProgramStart::Outcome outcome = ProgramStart::run(*platform, startLog);
    if (!outcome.run || sessionEnd->ending())
        return outcome.exitCode;

    BrimletProgram program(*platform, outcome.machineSettingsWritable);
    running = &program;
    // A session end that comes while the program is taken down has nothing left to store.
    const auto taken = qScopeGuard([&running] { running = nullptr; });
    QApplication::setWindowIcon(ProgramPictures::mainIcon());
    QObject::connect(&program.main(), &T_main::terminateRequested, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &program.main(), &T_main::FormCloseQuery);

    // The end can come during the data module's creation (a long repair) or during the start
    // of the monitoring; QCoreApplication::exec() would forget an exit() that came before it.
    if (sessionEnd->ending()) {
        endSession();
        return 0;
    }
    program.start();
    if (sessionEnd->ending()) {
        endSession();
        return 0;
    }
    // The start reads the machine's interface tables in large buffers, verifies the database
    // and decodes pictures; the allocator keeps what they freed for later, though the program
    // runs on for days in far less. Once the first windows are drawn, it gives those pages back
    // to the system, once.
    QTimer::singleShot(StartSettledMs, &application, [] { platform::returnFreedMemory(); });
    return QApplication::exec();
}

} // namespace kv
