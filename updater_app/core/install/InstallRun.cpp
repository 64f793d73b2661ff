/*
 * Counts nested install scopes on one shared instance and emits ended() when the outermost scope
 * closes.
 */
#include "updater_app/core/install/InstallRun.h"

namespace kv::updater {

InstallRun& InstallRun::instance() {
    static InstallRun run;
    return run;
}

InstallRun::Scope::Scope() {
    ++instance().m_depth;
}

InstallRun::Scope::~Scope() {
    InstallRun& run = instance();
    if (--run.m_depth == 0)
        Q_EMIT run.ended();
}

} // namespace kv::updater
