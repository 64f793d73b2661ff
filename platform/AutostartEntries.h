#pragma once

namespace kv::platform {

// Placeholder until the autostart projection lands.
class AutostartEntries {
public:
    virtual ~AutostartEntries() = default;
};

} // namespace kv::platform
