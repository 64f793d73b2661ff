#pragma once

#include "counter_app/core/text/ByteFormatter.h"

#include <QString>

namespace kv {

// The words of the monitoring's alerts in the active language. The data module makes them
// anew on each change of language and hands them to the engine; the default stands for the
// module before its first change of language: empty texts and no units.
struct AlertTexts {
    QString header;      // of every alert: the product name
    QString onlineFor;   // IDS_55, before the minutes online
    QString onlineAfter; // IDS_56, after them
    QString usedUp;      // IDS_57
    QString volumeLeft;  // IDS_58, "%s" standing for the volume left
    ByteFormatter bytes; // writes the volume left
};

} // namespace kv
