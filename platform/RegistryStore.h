#pragma once

namespace kv::platform {

// Placeholder until the registry store lands.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;
};

} // namespace kv::platform
