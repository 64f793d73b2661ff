#pragma once

#include "updater_app/core/base/MachineStateWriter.h"
#include "updater_app/core/machine/MachineStateVerb.h"

#include <QtGlobal>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

// The machine writes of an ordinary user's process: each one asks the privileged helper
// kvupdate-machine-state, beside the updater, to do it through polkit's narrow action.
class ElevatedMachineStateWriter final : public MachineStateWriter {
    Q_DISABLE_COPY_MOVE(ElevatedMachineStateWriter)

public:
    static const QString helperName;

    // appDir: the updater's folder, which holds the helper.
    ElevatedMachineStateWriter(platform::Platform& platform, QString appDir);
    ~ElevatedMachineStateWriter() override = default;

    Result<void> recordLastUpdate() override;
    Result<QString> ensureClientId() override;
    Result<void> refreshConfigCopy(ConfigAddress address) override;

private:
    Result<void> ask(MachineStateVerb::Verb verb);

    platform::Platform& m_platform;
    QString m_helper;
};

} // namespace kv::updater
