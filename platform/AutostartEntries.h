#pragma once

#include "platform/Result.h"
#include "platform/registry/Hive.h"

#include <QList>
#include <QString>

namespace kv::platform {

// The registry's Run and RunOnce values, which start commands with the user's session.
// They are not kept in the hive but are the session's autostart entries themselves, so
// the desktop really starts them. A Run entry starts its command at every login; a
// RunOnce entry removes itself, then starts its command, so it runs at most once.
class AutostartEntries {
public:
    enum class Kind { Run, RunOnce };

    struct Entry {
        QString name;        // the value name, as written
        QString commandLine; // the value text, exactly as written
    };

    virtual ~AutostartEntries() = default;

    // Every entry of the kind, ordered by name.
    virtual Result<QList<Entry>> list(Hive hive, Kind kind) const = 0;
    // The command line of the named entry (names match without regard to case); NotFound
    // when there is none.
    virtual Result<QString> commandLine(Hive hive, Kind kind, const QString& name) const = 0;
    // Creates or replaces the entry. The command line is written as for the original
    // platform: the program, quoted when it holds blanks, then its arguments.
    virtual Result<void> set(Hive hive, Kind kind, const QString& name, const QString& commandLine) = 0;
    // NotFound when there is no such entry.
    virtual Result<void> remove(Hive hive, Kind kind, const QString& name) = 0;
    virtual bool mayWrite(Hive hive) const = 0;
};

} // namespace kv::platform
