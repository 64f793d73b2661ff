#pragma once

namespace kv {

// The pages of the options window (pagecontrolMain: tabSupport, tabBrimlet, tabProtocol,
// tabOptions, tabHelp), in their order; each page's tool button has the same place in the
// tool bar.
enum class OptionsPage { Information = 0, Volume = 1, Reports = 2, Settings = 3, Help = 4 };

inline constexpr int OptionsPageCount = 5;

} // namespace kv
