#pragma once

#include "platform/SystemInfo.h"

namespace kv::platform {

// The version record the programs see on Linux: the newest family they know (NT 6.0,
// workstation), so every version-dependent path takes its newest branch. The edition
// text names the real system.
class LinuxSystemInfo final : public SystemInfo {
public:
    OsVersionRecord versionRecord() const override;

    // PRETTY_NAME of an os-release file's text; empty when it has none.
    static QString prettyName(const QByteArray& osRelease);
};

} // namespace kv::platform
