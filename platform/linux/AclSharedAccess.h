#pragma once

#include "platform/SharedAccess.h"

namespace kv::platform {

// POSIX access lists: an entry for the group "users" with rwx, and for a folder the same
// entry in its default list, so files that SQLite or another instance creates later in
// the folder inherit it. The item is opened without following a link and its lists are
// read and written through that descriptor, so what is changed is what was checked. File
// systems without access lists are left alone.
class AclSharedAccess final : public SharedAccess {
public:
    Result<void> grantUsersChangeAccess(const QString& path) override;
};

} // namespace kv::platform
