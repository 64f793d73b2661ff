/*
 * Serves the entries the test lists. Names come in list order, or an io error when namesFail is
 * set, and properties come from the first entry whose name is exactly equal.
 */
#include "platform/fake/FakePhonebook.h"

#include <stdexcept>

namespace kv::fake {

Result<QStringList> FakePhonebook::entryNames() const {
    if (namesFail)
        return Error::io(QStringLiteral("The phonebook cannot be read"));
    QStringList names;
    for (const Entry& entry : entries)
        names.append(entry.name);
    return names;
}

Result<platform::Phonebook::EntryProperties> FakePhonebook::entryProperties(const QString& entryName) const {
    // Throws before any lookup, so the fault fires even for a name missing from entries.
    if (!throwsAt.isEmpty() && entryName == throwsAt)
        throw std::runtime_error("The phonebook service stopped");
    for (const Entry& entry : entries) {
        if (entry.name == entryName) {
            if (entry.unreadable)
                return Error::io(QStringLiteral("The entry cannot be read"));
            return EntryProperties{entry.deviceType, entry.deviceName};
        }
    }
    return Error::notFound(QStringLiteral("No such entry"));
}

} // namespace kv::fake
