#pragma once

#include "counter_app/core/text/CounterLanguage.h"

#include <QString>

namespace kv {

// The counter's displayed name in a language as the dispatcher numbers it (CounterLanguage).
// Captions, questions, hints and alert headers that carry the program's own name take it
// from here; a number that names no language gives the German name, the language the
// dispatcher falls back to.
QString ProductNames(int language);

} // namespace kv
