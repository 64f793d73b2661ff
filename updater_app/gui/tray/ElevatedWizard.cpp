/*
 * Runs the wizard as a separate program started with raised rights, for a tray without
 * administrator rights. runWizard first checks whether the rights can be had at all. It then
 * starts the program through the platform's elevation with the tray's parameters, keeps the run in
 * m_run and waits in a nested event loop whose address sits in m_waiting. The run's ended signal
 * ends the wait, and so does closeWizard, which drops m_run and quits that loop. runWizard then
 * takes the run over and reports its result only if it has one.
 */
#include "updater_app/gui/tray/ElevatedWizard.h"

#include "platform/ElevatedRun.h"
#include "platform/Elevation.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "updater_app/core/base/CommandLineSwitches.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/machine/AdministratorRights.h"

#include <QEventLoop>

namespace kv::updater {

ElevatedWizard::ElevatedWizard(platform::Platform& platform, QStringList trayParameters)
    : m_platform(platform)
    , m_trayParameters(std::move(trayParameters)) {
}

ElevatedWizard::~ElevatedWizard() = default;

void ElevatedWizard::bringWizardToFront() {
    if (m_run)
        qCInfo(lcUpdater) << "the wizard runs already, as a process of its own; the request is left alone";
}

void ElevatedWizard::runWizard() {
    // A request that arrives through the nested loop while a wizard runs returns here at once.
    if (m_run)
        return;
    if (const std::optional<AdministratorRights::Reason> reason = AdministratorRights::unavailable(m_platform)) {
        AdministratorRights::tell(m_platform, *reason);
        return;
    }
    const QStringList arguments = CommandLineSwitches::wizardFromTray(m_trayParameters);
    Result<std::unique_ptr<platform::ElevatedRun>> started =
        m_platform.elevation().startElevated(m_platform.folders().programPath(), arguments);
    if (!started) {
        qCWarning(lcUpdater).noquote() << "the wizard could not be started:" << started.error().message;
        AdministratorRights::tell(m_platform, AdministratorRights::reasonOf(started.error()));
        return;
    }
    qCInfo(lcUpdater).noquote() << "the wizard runs as a process of its own:" << arguments.join(u' ');
    m_run = std::move(*started);
    QEventLoop waiting;
    // m_waiting is set only while the exec below runs, so closeWizard quits a live loop or none.
    m_waiting = &waiting;
    QObject::connect(m_run.get(), &platform::ElevatedRun::ended, &waiting, &QEventLoop::quit);
    waiting.exec();
    m_waiting = nullptr;

    // Gone when the tray let go of it; still running when the whole program is ending.
    const std::unique_ptr<platform::ElevatedRun> run = std::move(m_run);
    if (run && run->result())
        ended(*run);
    else
        qCInfo(lcUpdater) << "the wizard goes on by itself";
}

void ElevatedWizard::ended(const platform::ElevatedRun& run) {
    const Result<int>& result = *run.result();
    if (!result) {
        // pkexec's own words are English and technical: the log keeps them, the user gets
        // the reason in his language.
        qCWarning(lcUpdater).noquote() << "no administrator rights for the wizard:" << result.error().message;
        AdministratorRights::tell(m_platform, AdministratorRights::reasonOf(result.error()));
        return;
    }
    qCInfo(lcUpdater) << "the wizard ended with exit code" << *result;
}

void ElevatedWizard::closeWizard() {
    if (!m_run)
        return;
    qCInfo(lcUpdater) << "the tray lets go of its wizard, which goes on by itself";
    // isWizardOpen turns false at once; the quit then lets runWizard return with an empty m_run.
    m_run.reset();
    if (m_waiting)
        m_waiting->quit();
}

} // namespace kv::updater
