#pragma once

#include "updater_app/core/base/MachineStateWriter.h"

#include <QtGlobal>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The machine writes done by this process itself, over the registry and the file system:
// for a process that may write the machine hive and the program folder (root), and inside
// the privileged helper that does them for an ordinary user's tray program.
class DirectMachineStateWriter final : public MachineStateWriter {
    Q_DISABLE_COPY_MOVE(DirectMachineStateWriter)

public:
    // appDir: the updater's own folder, where the local configuration copy lives.
    DirectMachineStateWriter(platform::Platform& platform, QString appDir);
    ~DirectMachineStateWriter() override = default;

    Result<void> recordLastUpdate() override;
    Result<QString> ensureClientId() override;
    Result<void> refreshConfigCopy(ConfigAddress address) override;

private:
    Result<QString> configAddress(ConfigAddress address);

    platform::Platform& m_platform;
    QString m_appDir;
};

} // namespace kv::updater
