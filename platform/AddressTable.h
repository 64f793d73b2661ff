#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kv::platform {

// One IPv4 address of an interface.
struct AddressRow {
    std::uint32_t index = 0;               // interface index
    std::array<std::uint8_t, 4> address{}; // network order: address[0] is the first octet
    std::array<std::uint8_t, 4> mask{};
};

// The IPv4 addresses of the machine's interfaces.
class AddressTable {
public:
    virtual ~AddressTable() = default;
    // Replaces rows with every IPv4 address, sorted in ascending address order. False,
    // with no rows, when the addresses cannot be read.
    virtual bool read(std::vector<AddressRow>& rows) = 0;
};

} // namespace kv::platform
