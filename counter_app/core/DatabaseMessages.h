#pragma once

#include <QString>

namespace kv {

// The data module's database alerts IDS_0, IDS_1 and IDS_3 in the dispatcher's languages
// 1 (German) and 2 (English). The translation files take these over once the data module
// has its own; until then the module answers SessionStoreHost::message from here.
class DatabaseMessages final {
public:
    // Empty for an identifier that is not a database alert; English for other languages.
    static QString text(const char* id, int language);
};

} // namespace kv
