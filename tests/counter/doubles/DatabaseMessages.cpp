/*
 * Looks up a fixed message text by its id in a small table, in German or in English.
 */
#include "tests/counter/doubles/DatabaseMessages.h"

#include <cstring>

namespace kv {

namespace {
struct Message {
    const char* id;
    const char* german;
    const char* english;
};

constexpr Message messages[] = {
    {"IDS_0", "Die Datenbank ist beschädigt und muss repariert werden.",
     "The database is damaged and needs to be repaired."},
    {"IDS_1", "Die Reparatur der Datenbank konnte nicht durchgeführt werden. Eine leere Datenbank wird angelegt.",
     "The database could not be repaired. An empty database will be created."},
    {"IDS_3", "Die Datenbank ist beschädigt und muss neu angelegt werden.",
     "The database is damaged and needs to be recreated."},
};
} // namespace

// Compares ids by content, not by pointer. Language 1 gives German and any other value English; an
// unknown id gives an empty string.
QString DatabaseMessages::text(const char* id, int language) {
    for (const Message& m : messages) {
        if (std::strcmp(m.id, id) == 0)
            return QString::fromUtf8(language == 1 ? m.german : m.english);
    }
    return {};
}

} // namespace kv
