#pragma once

#include "counter_app/core/text/ByteFormatter.h"

#include <QString>

namespace kv {

// The data module's texts that follow the language without coming from a translation
// file: the header of every alert and popup it sends (the product name) and the units of
// byte counts. The module makes them anew on each change of language and hands them down
// to what writes its texts; a default value is the module's state before its first change
// of language, with an empty header and no units.
struct CounterTexts {
    QString alertHeader;
    ByteFormatter bytes;

    static CounterTexts forLanguage(int language);
};

} // namespace kv
