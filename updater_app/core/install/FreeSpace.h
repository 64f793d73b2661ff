#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::updater {

// The room left on the file system that holds a folder, looked at before a module file is
// written there, so a file that cannot fit is refused whole instead of filling the disk
// that the system and its programs run from.
class FreeSpace final {
public:
    // Bytes that may still be written there; -1 when the file system does not say.
    static qint64 bytesFree(const QString& folder);
    // An error when fewer than `bytes` are free there (none when the file system does not say).
    static Result<void> ensure(const QString& folder, qint64 bytes);
};

} // namespace kv::updater
