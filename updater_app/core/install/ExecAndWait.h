#pragma once

#include <QString>

namespace kv::platform {
class ProcessRunner;
class VerifiedProgram;
} // namespace kv::platform

namespace kv::updater {

// Show commands that the maker's update programs are started with. A Linux window takes
// its state from the window manager, so the command is accepted and has no effect.
enum class ShowCommand : quint16 {
    Hide = 0,
    Normal = 1,
    Minimized = 2,
    Maximized = 3,
};

// The command line of a start: the file name in double quotes, a blank (also when there
// are no parameters), then the parameters as they are.
QString execCommandLine(const QString& fileName, const QString& parameters);

// Starts the program with its own folder as working folder and waits until it ends,
// keeping the window alive meanwhile. The parameters are split into words by the original
// platform's command-line rules; no shell sees them. True when the program was started
// (given once it has ended), false when it cannot be started. Its exit code is not read.
bool ExecAndWait(platform::ProcessRunner& runner, const QString& fileName, const QString& parameters,
                 quint16 showState);
// The same for a program whose signature was checked: the checked bytes run.
bool ExecAndWait(platform::ProcessRunner& runner, const platform::VerifiedProgram& program, const QString& parameters,
                 quint16 showState);

} // namespace kv::updater
