#pragma once

namespace kv::platform {

// Lets the calling thread yield to the rest of the process whenever both want the processor:
// for background work that may always wait, beside a timer that must not. Best effort: where
// the system refuses, the thread keeps its priority.
void lowerCurrentThreadPriority();

} // namespace kv::platform
