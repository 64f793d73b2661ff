#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {

// Access for every user of the machine to files and folders that all of them share (the
// counter's database): the group of all users gets read, write and execute on the item,
// and a folder hands that on to everything later created inside it.
class SharedAccess {
public:
    virtual ~SharedAccess() = default;

    // Does nothing where the item already grants it, or where the file system keeps no
    // access lists. An error means the list could not be read or written (for example
    // when the process does not own the item); the item is then left as it was.
    virtual Result<void> grantUsersChangeAccess(const QString& path) = 0;
};

} // namespace kv::platform
