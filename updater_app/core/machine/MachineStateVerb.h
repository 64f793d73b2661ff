#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kv::platform {
class Elevation;
}

namespace kv::updater {

class MachineStateWriter;

// The privileged helper's whole vocabulary: one verb per machine write that an ordinary
// user's tray program may ask for. The helper takes nothing else from its caller: no path,
// no value, no address; each write decides its content itself.
class MachineStateVerb final {
public:
    enum class Verb { RecordLastUpdate, CreateClientId, RefreshConfigCopy, RefreshConfigCopyOrDefault };

    static QString name(Verb verb);
    static std::optional<Verb> parse(const QString& text);

    // The helper's exit codes.
    enum ExitCode { Done = 0, WriteFailed = 1, Usage = 2, NotUnderPkexec = 3 };

    // The helper's main work: checks that it runs as root on an ordinary user's behalf through
    // pkexec, takes exactly one known verb, and runs it on the writer. Messages go to errors.
    static int run(const QStringList& arguments, const platform::Elevation& elevation, MachineStateWriter& writer,
                   QString& errors);
};

} // namespace kv::updater
