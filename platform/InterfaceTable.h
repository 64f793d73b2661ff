#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

namespace kv::platform {

// One row of the interface table: what the counter needs to know of a network interface.
struct InterfaceRow {
    // Interface types, numbered as in the IANA ifType registry.
    enum Type : std::uint32_t {
        Other = 1,
        EthernetCsmacd = 6,
        Ppp = 23,
        SoftwareLoopback = 24,
        Slip = 28,
        Ieee80211 = 71,
        Tunnel = 131,
    };
    // Operational states. Connected and Operational both mean "traffic can flow".
    enum OperStatus : std::uint32_t {
        NonOperational = 0,
        Unreachable = 1,
        Disconnected = 2,
        Connecting = 3,
        Connected = 4,
        Operational = 5,
    };
    static constexpr std::size_t maxPhysAddrLen = 8;

    std::uint32_t index = 0;
    std::uint32_t type = Other;
    std::uint32_t speed = 0; // bits per second
    std::uint32_t operStatus = NonOperational;
    QString description;
    std::uint32_t physAddrLen = 0; // at most maxPhysAddrLen
    std::array<std::uint8_t, maxPhysAddrLen> physAddr{};
    quint64 inOctets = 0;
    quint64 outOctets = 0;
    // The width the source counts the octets in: a 32-bit counter starts again from 0 after
    // 2^32 - 1, a 64-bit one does not in practice.
    std::uint8_t counterBits = 64;
};

// The machine's network interfaces with their traffic counters. Read once a second by the
// counter, so a read of an unchanged machine must not allocate: it reuses the rows vector
// and hands out descriptions that share their storage.
class InterfaceTable {
public:
    virtual ~InterfaceTable() = default;
    // Replaces rows with the current table, in the system's order. False, with no rows,
    // when the table cannot be read.
    virtual bool read(std::vector<InterfaceRow>& rows) = 0;
};

} // namespace kv::platform
