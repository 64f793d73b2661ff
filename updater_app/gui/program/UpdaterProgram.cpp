#include "updater_app/gui/program/UpdaterProgram.h"

#include "platform/Dialogs.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/RegistryStore.h"
#include "platform/widgets/WidgetDialogs.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/base/CommandLineSwitches.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/machine/AdministratorRights.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/ElevatedMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/pictures/UpdaterPictures.h"
#include "updater_app/gui/tray/ElevatedWizard.h"
#include "updater_app/gui/tray/ModalWizard.h"
#include "updater_app/gui/tray/T_start.h"
#include "updater_app/gui/wizard/T_main.h"

#include <QApplication>

namespace kv::updater {

UpdaterProgram::UpdaterProgram(platform::Platform& platform, QStringList parameters)
    : m_platform(platform)
    , m_parameters(std::move(parameters))
    , m_tray(CommandLineSwitches::has(m_parameters, CommandLineSwitches::tray)) {
}

// The forms go before the data module they refer to.
UpdaterProgram::~UpdaterProgram() {
    m_main.reset();
    m_wizards.reset();
    m_start.reset();
    m_dm.reset();
}

std::optional<int> UpdaterProgram::start() {
    return m_tray ? startTray() : startWizard();
}

void UpdaterProgram::createWriter() {
    if (m_platform.registry().mayWrite(platform::Hive::LocalMachine))
        m_writer = std::make_unique<DirectMachineStateWriter>(m_platform, appDir(m_platform.folders()));
    else
        m_writer = std::make_unique<ElevatedMachineStateWriter>(m_platform, appDir(m_platform.folders()));
}

void UpdaterProgram::createDataModule() {
    m_dm = std::make_unique<T_dm>(m_platform, *m_writer);
}

// One set of service addresses for the whole program, the data module's: the tray form and the
// wizard load into it, so a configuration fetched anew by either reaches the other.
void UpdaterProgram::completeDataModule() {
    m_start->FormCreate(*m_writer, m_dm->addresses());
    m_dm->DataModuleCreate();
}

std::optional<int> UpdaterProgram::startTray() {
    m_start = std::make_unique<T_start>(m_platform, m_parameters);
    if (m_start->anotherInstanceRuns())
        return 0;
    createWriter();
    createDataModule();
    completeDataModule();
    m_start->InitTray(*m_dm);
    // The wizard writes the machine hive: an ordinary user's tray opens it as a process that
    // has the rights, as a wizard started by hand gets them.
    if (AdministratorRights::held(m_platform))
        m_wizards = std::make_unique<ModalWizard>(m_platform, *m_dm, *m_writer);
    else
        m_wizards = std::make_unique<ElevatedWizard>(m_platform, m_parameters);
    m_start->setWizardHost(m_wizards.get());
    // Queued: the tray closes from inside its own handlers, which must return first.
    QObject::connect(
        m_start.get(), &T_start::trayClosed, m_start.get(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    m_start->FormShow();
    return std::nullopt;
}

std::optional<int> UpdaterProgram::startWizard() {
    m_main = std::make_unique<T_main>(m_platform);
    m_start = std::make_unique<T_start>(m_platform, m_parameters);
    if (m_start->anotherInstanceRuns())
        return 0;
    // Nothing of the machine is touched before the rights are settled: an ordinary user's
    // process only waits here for the run that has them, or tells him, in his language, why
    // there is none. The data module is made early for that language; it writes nothing yet.
    createWriter();
    createDataModule();
    m_dm->siLangDispatcher().setActiveLanguage(m_dm->GetLanguage());
    if (const std::optional<int> elevated =
            AdministratorRights::forWizard(m_platform, m_platform.folders().programPath(), m_parameters))
        return elevated;
    completeDataModule();
    m_main->attach(*m_dm, *m_writer);
    // A later start finds this wizard: one is enough, the user gets the one he has.
    auto wizard = std::make_unique<ModalWizard>(m_platform, *m_dm, *m_writer);
    wizard->adopt(*m_main);
    m_start->setWizardHost(wizard.get());
    m_wizards = std::move(wizard);
    m_start->setDataModule(*m_dm);

    // Opened for an ordinary user's tray program, it is that tray's wizard: it opens even
    // when the configuration did not load, and its first page tries the connection itself.
    const bool fromTray = CommandLineSwitches::has(m_parameters, CommandLineSwitches::fromTray);
    const Result<bool> prepared = m_main->Prepare(fromTray);
    if (!prepared) {
        showError(prepared.error().message);
        return RegistryFailedExitCode;
    }
    if (const std::optional<int> code = m_main->uninstallableExitCode())
        return code;
    if (!*prepared && !fromTray)
        return 0;
    m_main->show();
    return std::nullopt;
}

void UpdaterProgram::showError(const QString& message) {
    qCCritical(lcUpdater).noquote() << message;
    platform::DialogRequest box;
    box.kind = platform::DialogKind::Error;
    box.title = QStringLiteral("kvliveupdate");
    box.text = message;
    m_platform.dialogs().ask(box);
}

int UpdaterProgram::run(int& argc, char** argv) {
    QApplication application(argc, argv);
    // No application display name: the desktop would append it to every window's caption,
    // and the updater's captions ("Fehler", "Info über") stand alone.
    QApplication::setApplicationName(QStringLiteral("kvupdate"));
    QApplication::setWindowIcon(UpdaterPictures::mainIcon());

    const std::unique_ptr<platform::Platform> platform = platform::Platform::createLinux();
    platform->setDialogs(std::make_unique<platform::WidgetDialogs>());

    UpdaterProgram program(*platform, QCoreApplication::arguments().mid(1));
    if (program.isTray())
        QApplication::setQuitOnLastWindowClosed(false);
    if (const std::optional<int> exitCode = program.start())
        return *exitCode;
    return QApplication::exec();
}

} // namespace kv::updater
