#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace kv::platform {

// The dial-up phonebook: the entries the user can dial, each with the kind and the name
// of the device it dials over.
class Phonebook {
public:
    struct EntryProperties {
        QString deviceType; // lower case: "modem", "vpn", ...
        QString deviceName;
    };

    virtual ~Phonebook() = default;

    // Whether dial-up connections can be made on this machine at all.
    virtual bool isAvailable() const = 0;
    // The entry names in phonebook order; an error when the phonebook cannot be read.
    virtual Result<QStringList> entryNames() const = 0;
    // The properties of one entry; an error when the entry cannot be read.
    virtual Result<EntryProperties> entryProperties(const QString& entryName) const = 0;
};

} // namespace kv::platform
