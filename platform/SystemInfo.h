#pragma once

#include <QString>

#include <cstdint>

namespace kv::platform {

// The operating system's version record, as the programs classify it.
struct OsVersionRecord {
    enum PlatformId : std::uint32_t { Win32s = 0, Win9x = 1, WinNT = 2 };
    enum ProductType : std::uint8_t { Unknown = 0, Workstation = 1, DomainController = 2, Server = 3 };

    bool valid = false;         // false when the system could not be asked; all numbers are then 0
    bool extendedValid = false; // the product type could be read (NT family only)
    std::uint32_t platformId = 0;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0; // full build field; on the 95 family it also carries the minor in bits 16..23
    std::uint8_t productType = Unknown;
    QString edition; // service-pack or edition text
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual OsVersionRecord versionRecord() const = 0;
};

} // namespace kv::platform
