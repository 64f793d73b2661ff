#pragma once

#include <QString>

namespace kv::updater {

// A new GUID in the registry's text form: 38 characters, braces, upper-case hexadecimal
// digits in groups of 8, 4, 4, 4 and 12. Empty when no GUID can be made.
QString NewGuidString();

// Whether the text is a GUID in that braced form, in any letter case (what the registry's
// parser accepts: nothing before or after the braces, no other spelling).
bool isBracedGuid(const QString& text);

} // namespace kv::updater
