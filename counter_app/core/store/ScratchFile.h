#pragma once

#include "platform/FileLock.h"

#include <QString>

namespace kv {

// A file this process builds in the database folder before it takes the place of another:
// made new by this process alone, and locked while it is built, so that the start of
// another instance, which clears the scratch files that killed instances left, never takes
// it for one of those. Removed with its journal files unless it has taken its place.
//
// The lock is a descriptor of the file. Closing it drops every lock SQLite holds on the same
// file within this process, so the object goes before any connection opens the file again
// under its new name.
class ScratchFile final {
    Q_DISABLE_COPY_MOVE(ScratchFile)

public:
    ScratchFile(QString path, platform::FileLock lock)
        : m_path(std::move(path))
        , m_lock(std::move(lock)) {}
    ~ScratchFile();

    const QString& path() const { return m_path; }
    // It has taken its place: nothing is removed.
    void placed() { m_placed = true; }

private:
    QString m_path;
    platform::FileLock m_lock;
    bool m_placed = false;
};

} // namespace kv
