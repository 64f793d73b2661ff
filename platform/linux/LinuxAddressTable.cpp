/*
 * Lists each IPv4 address of the machine as a row of interface index, address and mask, taken from
 * getifaddrs and sorted by address.
 */
#include "platform/linux/LinuxAddressTable.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>

namespace kv::platform {

namespace {
std::array<std::uint8_t, 4> octets(const sockaddr* address) {
    std::array<std::uint8_t, 4> bytes{};
    if (address != nullptr && address->sa_family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, address, sizeof in);
        // Bytes stay in network order; a missing or non-IPv4 address gives all zeros.
        std::memcpy(bytes.data(), &in.sin_addr.s_addr, bytes.size());
    }
    return bytes;
}

std::uint32_t hostOrder(const std::array<std::uint8_t, 4>& bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}
} // namespace

bool LinuxAddressTable::read(std::vector<AddressRow>& rows) {
    // Cleared first, so a failure returns false with no rows.
    rows.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr)
            continue;
        // Addresses with a label ("eth0:1") belong to the interface before the colon.
        std::string name(entry->ifa_name);
        name = name.substr(0, name.find(':'));
        const unsigned int index = ::if_nametoindex(name.c_str());
        // An interface whose name no longer resolves is skipped.
        if (index == 0)
            continue;
        AddressRow row;
        row.index = index;
        row.address = octets(entry->ifa_addr);
        row.mask = octets(entry->ifa_netmask);
        rows.push_back(row);
    }
    ::freeifaddrs(list);
    // stable_sort keeps getifaddrs order among equal addresses.
    std::stable_sort(rows.begin(), rows.end(), [](const AddressRow& a, const AddressRow& b) {
        return hostOrder(a.address) < hostOrder(b.address);
    });
    return true;
}

} // namespace kv::platform
