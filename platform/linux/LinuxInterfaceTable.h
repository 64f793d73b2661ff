#pragma once

#include "platform/InterfaceTable.h"
#include "platform/linux/RawFile.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace kv::platform {

// The interface table from /proc/net/dev (64-bit octet counters) and /sys/class/net/<if>/
// (index, type, state, speed, address), both below the system root.
//
// A PPP or SLIP interface is listed only while it is up: pppd creates the interface when
// it starts negotiating but raises it only once the link carries IP, and the counter takes
// a dial-up connection on the tick at which its interface first appears.
//
// The counters are as wide as the kernel's: drivers that keep no 64-bit statistics count in
// the kernel's unsigned long, so on a 32-bit kernel their counters start again from 0 after
// 2^32 - 1. The rows say so (counterBits), and the counter takes such a drop for a wrap.
//
// A driver that reports no link speed (loopback, tunnels, wireless, most virtual adapters)
// gets the highest speed a row can hold rather than 0, so the highest bit rate the counter
// shows is not capped to nothing on such links.
class LinuxInterfaceTable final : public InterfaceTable {
    Q_DISABLE_COPY_MOVE(LinuxInterfaceTable)

public:
    LinuxInterfaceTable();
    ~LinuxInterfaceTable() override;

    bool read(std::vector<InterfaceRow>& rows) override;

private:
    static constexpr std::size_t nameCapacity = 32;
    static constexpr std::size_t maxKeptOpen = 16;

    // One interface as last seen, with its changing attributes kept open (for the first
    // maxKeptOpen interfaces; the others are read by path). What stays the same for a
    // device (type, address, description) is looked up once per device: when the name
    // appears, or when its index changes because it was made anew.
    struct Known {
        std::array<char, nameCapacity> name{};
        std::uint32_t index = 0;
        unsigned long arpType = 0;
        std::uint32_t type = InterfaceRow::Other;
        std::uint32_t physAddrLen = 0;
        std::array<std::uint8_t, InterfaceRow::maxPhysAddrLen> physAddr{};
        QString description;
        rawfile::KernelFile ifindex;
        rawfile::KernelFile flags;
        rawfile::KernelFile operstate;
        rawfile::KernelFile speed;
        rawfile::KernelFile carrier;
        bool keepOpen = false;
        bool seen = false;
    };

    bool fillRow(const char* name, quint64 inOctets, quint64 outOctets, InterfaceRow& row);
    Known* known(const char* name);
    bool openAttributes(Known& entry) const;
    long readKept(const Known& entry, const rawfile::KernelFile& file, const char* attribute, char* buffer,
                  std::size_t capacity) const;
    void describe(Known& entry) const;
    long readAttribute(const char* name, const char* attribute, char* buffer, std::size_t capacity) const;
    std::uint32_t interfaceType(const char* name, unsigned long arpType) const;

    // The width of the kernel's counters (see above): 32 or 64.
    static std::uint8_t kernelCounterBits();

    const std::uint8_t m_counterBits;
    QByteArray m_sysClassNet; // with a trailing slash
    rawfile::KernelFile m_procNetDev;
    QByteArray m_procNetDevPath;
    std::vector<char> m_text;
    std::vector<Known> m_known;
};

} // namespace kv::platform
