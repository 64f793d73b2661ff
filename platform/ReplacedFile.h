#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kv::platform {

// A small file of this user's that is replaced as a whole, again and again: the new
// content is written beside it and renamed over it, so a reader, and a crash, find the old
// content or the new one and never a mix. A symbolic link at either name is replaced, never
// followed. The names are prepared once, so a replacement takes no memory from the heap.
class ReplacedFile final {
public:
    explicit ReplacedFile(const QString& path);

    const QString& path() const { return m_path; }

    enum class Durability {
        // Written to the page cache only: a killed process leaves it intact, a power loss may not.
        Cached,
        // On the disk before the call returns, the rename included.
        Synced,
    };
    Result<void> replace(QByteArrayView content, Durability durability) const;

private:
    QString m_path;
    QByteArray m_native;
    QByteArray m_temporary;
    QByteArray m_folder;
};

} // namespace kv::platform
