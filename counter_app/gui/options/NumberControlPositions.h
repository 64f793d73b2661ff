#pragma once

#include <optional>

namespace kv {

// Left edges (pixels within the settings page) of the four number controls, so that each sits
// in the run of blanks that its check box's caption leaves for it; the wording, and with it
// the place of the run, differs between the languages.
struct NumberControlPositions {
    int editAutoViewTime;
    int editAlertOnlineTime;
    int editMonthLimit;
    int editAlertLimitVolume;

    bool operator==(const NumberControlPositions&) const = default;

    // The places for a language of the dispatcher (1 German ... 4 Italian); none for any other
    // number, which leaves the controls where they are.
    static std::optional<NumberControlPositions> forLanguage(int language);
    // Where the controls are before any language has been applied (the German places).
    static NumberControlPositions design();
};

} // namespace kv
