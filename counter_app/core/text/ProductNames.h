#pragma once

#include <QString>

namespace kv {

// The counter's displayed name in the dispatcher's language 1 to 4 (German, English,
// French, Italian). Captions, questions, hints and alert headers that carry the
// program's own name take it from here; a number outside 1..4 gives the German name, the
// language the dispatcher falls back to.
QString ProductNames(int language);

// The header of every alert and popup the data module sends: the product name of the
// active language, set on each change of language. Empty until the data module exists.
extern QString AlertHeader;

} // namespace kv
