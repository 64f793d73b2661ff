/*
 * Asks the C library's allocator to hand free heap memory back to the system.
 */
#include "platform/FreedMemory.h"

#include <malloc.h>

namespace kv::platform {

void returnFreedMemory() {
    (void)::malloc_trim(0);
}

} // namespace kv::platform
