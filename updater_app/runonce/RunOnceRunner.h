#pragma once

#include <QList>
#include <QString>

namespace kv::platform {
class AutostartEntries;
class ProcessRunner;
} // namespace kv::platform

namespace kv::updater {

// Runs the machine-wide RunOnce values once, at the start of the system, as root: each is
// removed before its command starts, so a command that hangs the start or fails is not
// tried again at every boot, and a value that cannot be removed does not run at all. One
// command failing does not keep the others from running.
class RunOnceRunner final {
    Q_DISABLE_COPY_MOVE(RunOnceRunner)

public:
    struct Outcome {
        QString name;
        QString commandLine;
        bool started = false;
        int exitCode = -1; // when started
        QString error;     // why it did not start or did not end well
    };

    RunOnceRunner(platform::AutostartEntries& entries, platform::ProcessRunner& runner);

    // Every pending value, in the order of their names.
    QList<Outcome> runAll();

private:
    platform::AutostartEntries& m_entries;
    platform::ProcessRunner& m_runner;
};

} // namespace kv::updater
