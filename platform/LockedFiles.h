#pragma once

#include <QString>

namespace kv::platform {

// Whether a file can be replaced now. Renaming a new file over a target works on Linux
// even while the target runs, so what stops a replacement is the file system itself: an
// immutable or append-only file, or one on a read-only mount. Such a target is replaced
// at the next start of the system instead.
class LockedFiles {
public:
    virtual ~LockedFiles() = default;
    // True for an existing file that neither rename nor unlink may touch now. A missing
    // file is not locked.
    virtual bool isLocked(const QString& path) const = 0;
};

} // namespace kv::platform
