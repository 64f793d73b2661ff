#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace kv::platform {

void lowerCurrentThreadPriority() {
    // On Linux the nice value belongs to the thread, not the process.
    constexpr int background = 10;
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), background);
}

} // namespace kv::platform
