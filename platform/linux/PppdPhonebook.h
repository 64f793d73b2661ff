#pragma once

#include "platform/Phonebook.h"

#include <QByteArray>

namespace kv::platform {

// The phonebook of pppd: every file of /etc/ppp/peers is an entry ("pppd call <entry>"),
// named like the file. An entry that runs its link through a "pty" command is a tunnel
// (device type "vpn", device name the command); any other dials a serial device (device
// type "modem", device name the tty it names, if any). Dial-up is available while pppd is
// installed.
class PppdPhonebook final : public Phonebook {
public:
    bool isAvailable() const override;
    Result<QStringList> entryNames() const override;
    Result<EntryProperties> entryProperties(const QString& entryName) const override;

    // The device of an entry from the text of its options file.
    static EntryProperties parseOptions(const QByteArray& text);
};

} // namespace kv::platform
