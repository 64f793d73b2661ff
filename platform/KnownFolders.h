#pragma once

#include <QString>

namespace kv::platform {

// The well-known folders of the machine and the user, and the program's own place.
// Paths come without a trailing separator.
class KnownFolders {
public:
    virtual ~KnownFolders() = default;
    virtual QString commonAppData() const = 0; // shared by all users of the machine
    virtual QString userAppData() const = 0;
    virtual QString temp() const = 0;
    virtual QString windows() const = 0;
    virtual QString system() const = 0;
    virtual QString fonts() const = 0;
    virtual QString programPath() const = 0; // the running executable, links resolved
    virtual QString programDir() const = 0;  // the folder that holds it
};

} // namespace kv::platform
