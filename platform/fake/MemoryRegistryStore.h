#pragma once

#include "platform/RegistryStore.h"

namespace kv::fake {

// Both hives in memory, writable until a test says otherwise (an ordinary user on a
// machine whose machine-wide hive only an administrator may change).
class MemoryRegistryStore final : public platform::RegistryStore {
    Q_DISABLE_COPY_MOVE(MemoryRegistryStore)

public:
    MemoryRegistryStore() = default;
    ~MemoryRegistryStore() override = default;

    Result<platform::RegistryHive> read(platform::Hive hive) const override;
    Result<void> modify(platform::Hive hive, const Change& change) override;
    bool mayWrite(platform::Hive hive) const override;

    void setWritable(platform::Hive hive, bool writable);
    // Direct access for setting the scene and checking the outcome.
    platform::RegistryHive& hive(platform::Hive hive);

private:
    platform::RegistryHive m_machine;
    platform::RegistryHive m_user;
    bool m_machineWritable = true;
    bool m_userWritable = true;
};

} // namespace kv::fake
