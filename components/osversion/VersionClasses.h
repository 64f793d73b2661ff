#pragma once

namespace kv {

namespace platform {
class SystemInfo;
} // namespace platform

// Classifies the running system once, at program start, before anything asks for
// OSVersionClass(), WindowsVersionClass() or WindowsName(): both programs call this first.
void initVersionClasses(const platform::SystemInfo& system);

} // namespace kv
