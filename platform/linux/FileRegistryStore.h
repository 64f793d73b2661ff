#pragma once

#include "platform/RegistryStore.h"

namespace kv::platform {

// The hives as files in the registry editor's text format: the machine-wide hive in
// $KV_SYSROOT/var/lib/kvreg/machine.reg (readable by every user, written by those who
// may replace files in its folder: root), the user's in $XDG_CONFIG_HOME/kvreg/user.reg.
//
// Several processes share a hive. Beside each hive lies a lock file that is never
// replaced; readers hold it shared and writers exclusively while they read, change and
// replace the hive. Writers replace the file atomically, so a reader that may not open
// the lock file (an ordinary user and the machine hive's lock, which only the writers
// may open, so no one else can block them) still reads a whole hive.
//
// A hive with lines that cannot be read (a hand edit gone wrong, a damaged disk block) is
// read as far as it can be, by everyone. The next write of someone who may write it keeps
// the file as it was beside it ("user-damaged-<date and time>.reg") and stores the hive anew
// from what could be read and the change, and takeRepairs() tells of it once.
class FileRegistryStore final : public RegistryStore {
    Q_DISABLE_COPY_MOVE(FileRegistryStore)

public:
    FileRegistryStore() = default;
    ~FileRegistryStore() override = default;

    // Follow the environment at each call, like every other system path.
    static QString hivePath(Hive hive);
    static QString lockPath(Hive hive);

    Result<RegistryHive> read(Hive hive) const override;
    Result<void> modify(Hive hive, const Change& change) override;
    bool mayWrite(Hive hive) const override;
    QStringList takeRepairs() override;

private:
    QStringList m_repairs;
};

} // namespace kv::platform
