#pragma once

#include "platform/AutostartEntries.h"

#include <map>
#include <utility>

namespace kv::fake {

// Autostart entries in memory. Nothing starts them; a test reads what was registered.
class MemoryAutostartEntries final : public platform::AutostartEntries {
    Q_DISABLE_COPY_MOVE(MemoryAutostartEntries)

public:
    MemoryAutostartEntries() = default;
    ~MemoryAutostartEntries() override = default;

    Result<QList<Entry>> list(platform::Hive hive, Kind kind) const override;
    Result<QString> commandLine(platform::Hive hive, Kind kind, const QString& name) const override;
    Result<void> set(platform::Hive hive, Kind kind, const QString& name, const QString& commandLine) override;
    Result<void> remove(platform::Hive hive, Kind kind, const QString& name) override;
    bool mayWrite(platform::Hive hive) const override;

    void setWritable(platform::Hive hive, bool writable);

private:
    using Slot = std::pair<platform::Hive, Kind>;
    // Entries of each hive and kind, kept ordered by name like the real listing.
    std::map<Slot, QList<Entry>> m_entries;
    bool m_machineWritable = true;
    bool m_userWritable = true;
};

} // namespace kv::fake
