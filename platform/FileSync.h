#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {

// Puts what was written to the file at path on the disk before it returns; a symbolic
// link is not followed. A file that is to replace another by a rename needs this first:
// otherwise a crash right after the rename could leave an empty file where the old one
// was whole.
Result<void> syncFile(const QString& path);

} // namespace kv::platform
