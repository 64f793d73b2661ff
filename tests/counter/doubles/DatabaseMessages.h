#pragma once

#include <QString>

namespace kv {

// The data module's database alerts IDS_0, IDS_1 and IDS_3 in languages 1 (German) and
// 2 (English), as the store's test host puts the store's alerts into words without the
// program's translation files.
class DatabaseMessages final {
public:
    // Empty for an identifier that is not a database alert; English for other languages.
    static QString text(const char* id, int language);
};

} // namespace kv
