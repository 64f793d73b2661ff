#pragma once

#include "platform/KnownFolders.h"

namespace kv::platform {

// The folders of this machine: system folders below KV_SYSROOT, user folders by XDG.
class LinuxKnownFolders final : public KnownFolders {
public:
    QString commonAppData() const override;
    QString userAppData() const override;
    QString temp() const override;
    QString windows() const override;
    QString system() const override;
    QString fonts() const override;
    QString programPath() const override;
    QString programDir() const override;
};

} // namespace kv::platform
