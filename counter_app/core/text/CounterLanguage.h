#pragma once

namespace kv {

// The counter's languages, numbered as the language dispatcher counts them and as the
// "Language" registry value stores them. German is the language the counter starts in and
// falls back to.
enum class CounterLanguage { German = 1, English = 2, French = 3, Italian = 4 };

inline constexpr int CounterLanguageCount = 4;

} // namespace kv
