#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::platform {

// Access for every user of the machine to files and folders that all of them share (the
// counter's database): the group of all users gets read, write and execute on the item,
// and a folder hands that on to everything later created inside it.
//
// Any of those users may put entries into a shared folder, so the item is looked at
// itself: a symbolic link is never followed, and only a regular file or a folder that
// this user owns is changed. A shared folder also gets the sticky bit, so that no user
// can remove or replace another's entries.
class SharedAccess {
public:
    virtual ~SharedAccess() = default;

    // Does nothing where the item already grants it, or where the file system keeps no
    // access lists. An error means the item is left as it was: a link, something else than
    // a file or a folder, an item of another user that does not grant it, or a list that
    // could not be read or written.
    virtual Result<void> grantUsersChangeAccess(const QString& path) = 0;
};

} // namespace kv::platform
