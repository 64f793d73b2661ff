#pragma once

#include <QString>

#include <memory>

namespace kv {

class ErrorLog;

namespace platform {
class NamedMutexLock;
class Platform;
class Registry;
} // namespace platform

// The rules that decide at start whether the counter runs at all: the write probe on the
// machine-wide key, the end of a program that nobody has configured and that may not
// configure itself, and the single instance per login session.
class ProgramStart final {
public:
    // The machine-wide key of the counter's settings.
    static const QString MachineKey;
    // The probe's throw-away value.
    static const QString ProbeValue;
    static const QString MutexName;
    // Shown, untranslated, when the program may not write the machine-wide key and nobody
    // has chosen the connection it monitors there.
    static const QString NotConfiguredText;

    struct Outcome {
        bool run = false; // false: the program ends at once with exitCode
        int exitCode = 0;
        bool machineSettingsWritable = false;
        // Held while the program runs; its end lets the next instance start.
        std::unique_ptr<platform::NamedMutexLock> mutex;
    };

    // The write probe: true when the machine-wide key could be opened for writing (created
    // when missing) and a value written there reads back. The probe value never remains.
    // Leaves the key open.
    static bool WriteProbe(platform::Registry& machine);
    // The monitored connection configured machine-wide, trimmed; empty when there is none,
    // and when its type is one that monitors nothing (which goes to the log).
    static QString configuredConnection(platform::Registry& machine, ErrorLog& log);

    // Probe, configuration test and single-instance test, in this order. Shows the
    // information box of an unconfigured machine through the platform's dialogs.
    static Outcome run(platform::Platform& platform, ErrorLog& log);
};

} // namespace kv
