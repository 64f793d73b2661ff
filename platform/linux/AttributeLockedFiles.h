#pragma once

#include "platform/LockedFiles.h"

namespace kv::platform {

// Reads the inode flags (immutable, append-only; what chattr sets) and the mount's
// read-only flag. A file system without inode flags has no such lock.
class AttributeLockedFiles final : public LockedFiles {
    Q_DISABLE_COPY_MOVE(AttributeLockedFiles)

public:
    AttributeLockedFiles() = default;
    ~AttributeLockedFiles() override = default;

    bool isLocked(const QString& path) const override;
};

} // namespace kv::platform
