/*
 * Each pending value gets one Outcome: it is removed from the machine-wide RunOnce list, its
 * command line is split by Windows quoting rules, and the command is run and awaited before the
 * next value.
 */
#include "updater_app/runonce/RunOnceRunner.h"

#include "platform/AutostartEntries.h"
#include "platform/ProcessRunner.h"
#include "platform/WindowsCommandLine.h"

namespace kv::updater {

using platform::AutostartEntries;
using platform::Hive;

RunOnceRunner::RunOnceRunner(AutostartEntries& entries, platform::ProcessRunner& runner)
    : m_entries(entries)
    , m_runner(runner) {
}

QList<RunOnceRunner::Outcome> RunOnceRunner::runAll() {
    QList<Outcome> outcomes;
    // If the list cannot be read, an empty result is returned and nothing runs.
    const auto pending = m_entries.list(Hive::LocalMachine, AutostartEntries::Kind::RunOnce);
    if (!pending)
        return outcomes;
    for (const AutostartEntries::Entry& entry : *pending) {
        Outcome outcome{entry.name, entry.commandLine, false, -1, {}};
        // Removal comes first; if it fails, the command is skipped with started false.
        if (Result<void> removed = m_entries.remove(Hive::LocalMachine, AutostartEntries::Kind::RunOnce, entry.name);
            !removed) {
            outcome.error = removed.error().message;
            outcomes.append(outcome);
            continue;
        }
        const QStringList argv = platform::splitWindowsCommandLine(entry.commandLine);
        // A blank value splits to no words and is reported instead of run.
        if (argv.isEmpty()) {
            outcome.error = QStringLiteral("the value holds no command");
            outcomes.append(outcome);
            continue;
        }
        const Result<int> ran = m_runner.runAndWait(argv.first(), argv.mid(1));
        if (ran) {
            outcome.started = true;
            outcome.exitCode = *ran;
            // A nonzero exit still counts as started, e.g. exit 3 reports "ended with exit code
            // 3".
            if (*ran != 0)
                outcome.error = QStringLiteral("ended with exit code %1").arg(*ran);
        } else {
            // The command could not be run, so started stays false and exitCode -1.
            outcome.error = ran.error().message;
        }
        outcomes.append(outcome);
    }
    return outcomes;
}

} // namespace kv::updater
