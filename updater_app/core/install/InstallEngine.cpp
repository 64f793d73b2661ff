/*
 * A thin front for the install walk: every call goes to one InstallWalk built from the same
 * collaborators, and RunUpdate is wrapped in an InstallRun scope.
 */
#include "updater_app/core/install/InstallEngine.h"

#include "updater_app/core/install/InstallRun.h"
#include "updater_app/core/install/InstallWalk.h"

namespace kv::updater {

// The walk is made once and lives as long as the engine, so cancel() and the byte counters reach
// the same walk that RunUpdate drives.
InstallEngine::InstallEngine(platform::Platform& platform, T_dm& dm, Ikvupdater& service, ModuleFileSource& files,
                             InstallHost& host)
    : m_walk(std::make_unique<InstallWalk>(platform, dm, service, files, host)) {
}

InstallEngine::~InstallEngine() = default;

Result<InstallSummary> InstallEngine::RunUpdate(qint64 total) {
    // A program end asked for meanwhile (a later start's /quit) waits until this returns.
    const InstallRun::Scope running;
    return m_walk->RunUpdate(total);
}
void InstallEngine::cancel() {
    m_walk->cancel();
}
bool InstallEngine::isStopped() const {
    return m_walk->stopped();
}
bool InstallEngine::isCancelled() const {
    return m_walk->cancelled();
}
bool InstallEngine::restartNeeded() const {
    return m_walk->restartNeeded();
}
qint64 InstallEngine::TotalBytes() const {
    return m_walk->totalBytes();
}
qint64 InstallEngine::DoneBytes() const {
    return m_walk->doneBytes();
}

} // namespace kv::updater
