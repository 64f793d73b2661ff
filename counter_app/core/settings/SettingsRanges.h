#pragma once

namespace kv {

// The spans of the settings that the settings page's controls bound, shared by the settings
// table, the page's widgets and the fakes of the tests.
struct SettingsRanges {
    static constexpr int MinutesMin = 1;
    static constexpr int MinutesMax = 999;
    static constexpr int OpacityMin = 50;
    static constexpr int OpacityMax = 255;
    static constexpr int NumberEditMaxLength = 5;
};

} // namespace kv
