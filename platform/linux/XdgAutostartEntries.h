#pragma once

#include "platform/AutostartEntries.h"

namespace kv::platform {

// Run and RunOnce values as XDG autostart entries: the machine's in
// $KV_SYSROOT/etc/xdg/autostart, the user's in $XDG_CONFIG_HOME/autostart. The machine's
// RunOnce values are the exception: they run once as root at the next start of the
// system (kvupdate-runonce), so they are kept in $KV_SYSROOT/var/lib/kvreg/runonce. Each value is
// one .desktop file whose name is derived from the value name, kept in the entry
// together with the exact value text (X-KV-Registry-Name, X-KV-Registry-Command). Files
// of other programs in these folders are no values and are left alone.
//
// The Exec line runs the program with the arguments of the value's command line; a
// RunOnce entry runs "/bin/sh -c 'rm -- "$0" && exec "$@"' <entry> <program> <args>",
// so it is gone before its command starts, and a process that cannot remove it (an
// ordinary user, a machine-wide entry) does not run it: it runs once, not at every
// login of whoever comes along.
class XdgAutostartEntries final : public AutostartEntries {
    Q_DISABLE_COPY_MOVE(XdgAutostartEntries)

public:
    XdgAutostartEntries() = default;
    ~XdgAutostartEntries() override = default;

    static QString folder(Hive hive);
    // Where the values of a kind live: folder(hive), except the machine-wide RunOnce values,
    // which $KV_SYSROOT/var/lib/kvreg/runonce keeps for the runner at the next start.
    static QString folder(Hive hive, Kind kind);
    // The file name for a value name. Names match without regard to case, so equal names
    // give one file; the name is encoded so that no name can leave the folder, and the
    // hive is part of it so the user's entries never shadow the machine's.
    static QString entryFileName(Hive hive, Kind kind, const QString& name);

    Result<QList<Entry>> list(Hive hive, Kind kind) const override;
    Result<QString> commandLine(Hive hive, Kind kind, const QString& name) const override;
    Result<void> set(Hive hive, Kind kind, const QString& name, const QString& commandLine) override;
    Result<void> remove(Hive hive, Kind kind, const QString& name) override;
    bool mayWrite(Hive hive) const override;
};

} // namespace kv::platform
