#pragma once

#include "platform/SystemInfo.h"

#include <cstdint>

namespace kv {

// The counter's Windows version class, which picks between the 95-family and the NT paths
// (database folder and access, transparency, interface poll, connection list). A value of
// the system it is computed for, handed to whatever takes one of those paths.
class OSVersionClass final {
public:
    // The classes by their numbers, which the counter's tables of cases use.
    enum Value : std::uint8_t {
        Unknown = 0,
        Windows95 = 1,
        Windows98 = 2,
        WindowsMe = 3,
        WindowsNT4 = 4,
        Windows2000 = 5,
        WindowsXP = 6,
        Version52 = 7,
        Version6 = 8,
    };

    constexpr OSVersionClass() = default;
    constexpr OSVersionClass(Value value)
        : m_value(value) {}

    // The class of a version record: the 95 family by its minor version, the NT family by
    // major and minor (5.x other than 5.1 and 5.2 counts as Windows 2000, 6.x as
    // version 6); anything else, and a record that could not be read, is Unknown.
    static OSVersionClass of(const platform::OsVersionRecord& record);
    // A class by its number; a number beyond the known classes is Unknown.
    static constexpr OSVersionClass fromNumber(int number) {
        return number >= Unknown && number <= Version6 ? OSVersionClass(static_cast<Value>(number)) : OSVersionClass();
    }

    constexpr Value value() const { return m_value; }
    // Windows 95, 98 and Me.
    constexpr bool isNinetyFiveFamily() const { return m_value >= Windows95 && m_value <= WindowsMe; }

    friend constexpr bool operator==(OSVersionClass a, OSVersionClass b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(OSVersionClass a, OSVersionClass b) { return a.m_value != b.m_value; }

private:
    Value m_value = Unknown;
};

} // namespace kv
