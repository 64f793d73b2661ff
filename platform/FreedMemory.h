#pragma once

namespace kv::platform {

// Gives the heap pages the allocator keeps from freed memory back to the system. For a
// long-running program after a start that needed far more memory than its steady state.
void returnFreedMemory();

} // namespace kv::platform
