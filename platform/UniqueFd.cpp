#include "platform/UniqueFd.h"

#include <cerrno>
#include <unistd.h>

namespace kv::platform {

UniqueFd::~UniqueFd() {
    // A caller may still be about to report why the call before the destruction failed.
    const int savedErrno = errno;
    reset();
    errno = savedErrno;
}

bool UniqueFd::reset(int fd) noexcept {
    const int old = m_fd;
    m_fd = fd;
    if (old < 0)
        return true;
    // Linux frees the descriptor even when close is interrupted, so it is never retried:
    // a retry could close a descriptor another thread has just been given.
    return ::close(old) == 0 || errno == EINTR;
}

} // namespace kv::platform
