#pragma once

#include "platform/AddressTable.h"

namespace kv::platform {

// The IPv4 addresses from getifaddrs(3).
class LinuxAddressTable final : public AddressTable {
public:
    bool read(std::vector<AddressRow>& rows) override;
};

} // namespace kv::platform
