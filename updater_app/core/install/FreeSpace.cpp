#include "updater_app/core/install/FreeSpace.h"

#include <QStorageInfo>

namespace kv::updater {

qint64 FreeSpace::bytesFree(const QString& folder) {
    const QStorageInfo storage(folder);
    // What an ordinary writer may use: the blocks kept for root are not counted on.
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

Result<void> FreeSpace::ensure(const QString& folder, qint64 bytes) {
    const qint64 free = bytesFree(folder);
    if (free >= 0 && bytes > free)
        return Error::io(QStringLiteral("%1 bytes are needed in %2, but only %3 are free")
                             .arg(QString::number(bytes), folder, QString::number(free)));
    return {};
}

} // namespace kv::updater
