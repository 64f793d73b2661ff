#pragma once

#include "platform/Result.h"
#include "platform/UniqueFd.h"

#include <QString>

namespace kv::platform {

// An exclusive lock on a file (flock), held as long as the object lives. The kernel drops
// it when the process dies, however it dies, so a lock that is free tells that whoever held
// it has ended. Locks of one file taken twice within one process exclude each other too.
class FileLock final {
public:
    FileLock() = default;
    FileLock(FileLock&&) noexcept = default;
    FileLock& operator=(FileLock&&) noexcept = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock of the file at path, which is made when missing; read access to it is enough.
    // Busy when another holder has it. A symbolic link or anything but a regular file at
    // path is refused (AccessDenied), never followed.
    static Result<FileLock> tryLock(const QString& path);
    // The same, waiting up to timeoutMs for a holder to let go.
    static Result<FileLock> lock(const QString& path, int timeoutMs);
    // The lock of a file this process has open already.
    static Result<FileLock> tryLock(UniqueFd file, const QString& path);

    bool held() const { return m_file.valid(); }
    // Lets go of the lock.
    void release() { m_file.reset(); }

private:
    explicit FileLock(UniqueFd file)
        : m_file(std::move(file)) {}

    UniqueFd m_file;
};

} // namespace kv::platform
