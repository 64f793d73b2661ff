#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>

namespace kv {

// The version numbers as the adapter reader compares them: on the 95 family the minor
// version is taken from bits 16..23 of the build field and the build is its low word.
// False (and all four 0) when the system could not be asked.
bool GetWindowsVersionInfo(const platform::OsVersionRecord& record, std::uint32_t& major, std::uint32_t& minor,
                           std::uint32_t& build, std::uint32_t& platformId);

// A second classification, used by the network adapter reader to find where an
// adapter's connection name lives. Its numbers differ from OSVersionClass's (5 is never
// produced).
class WindowsVersionClass final {
public:
    enum Value : std::uint8_t {
        Unknown = 0, // Win32s, or the system could not be asked
        Windows95 = 1,
        Windows98 = 2,
        WindowsMe = 3,
        WindowsNT4 = 4, // and older
        Windows2000 = 6,
        WindowsXP = 7, // and version 5.2
        Version60 = 8,
        Other = 9,
    };

    constexpr WindowsVersionClass() = default;
    constexpr WindowsVersionClass(Value value)
        : m_value(value) {}
    // A class by its number; a number that names no class is Other.
    static constexpr WindowsVersionClass fromNumber(int number) {
        return number >= Unknown && number <= Other && number != 5 ? WindowsVersionClass(static_cast<Value>(number))
                                                                   : WindowsVersionClass(Other);
    }

    constexpr Value value() const { return m_value; }

    friend constexpr bool operator==(WindowsVersionClass a, WindowsVersionClass b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(WindowsVersionClass a, WindowsVersionClass b) { return a.m_value != b.m_value; }

private:
    Value m_value = Unknown;
};

WindowsVersionClass GetWindowsVersionClass(const platform::OsVersionRecord& record);

} // namespace kv
