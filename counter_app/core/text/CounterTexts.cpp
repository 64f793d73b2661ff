/*
 * Builds a language's alert header and the byte units, which are the same in every language.
 */
#include "counter_app/core/text/CounterTexts.h"

#include "counter_app/core/text/ProductNames.h"

namespace kv {

CounterTexts CounterTexts::forLanguage(int language) {
    return {ProductNames(language), ByteFormatter::counterUnits()};
}

} // namespace kv
