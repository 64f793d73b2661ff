#pragma once

#include "platform/Phonebook.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace kv::platform {

// The phonebook of pppd: every file of /etc/ppp/peers is an entry ("pppd call <entry>"),
// named like the file. A PPPoE entry, which dials a DSL line over an Ethernet interface
// (rp-pppoe's pppoe program as its "pty" command, or pppd's rp-pppoe.so or pppoe.so plugin),
// has device type "pppoe" and that interface as device name. Any other entry that runs its
// link through a "pty" command is a tunnel (device type "vpn", device name the command); the
// rest dial a serial device (device type "modem", device name the tty it names, if any).
// Dial-up is available while pppd is installed.
class PppdPhonebook final : public Phonebook {
public:
    bool isAvailable() const override;
    Result<QStringList> entryNames() const override;
    Result<EntryProperties> entryProperties(const QString& entryName) const override;

    // Whether a bare word of an options file names a network interface of this machine.
    using InterfaceTest = std::function<bool(QByteArrayView name)>;

    // The device of an entry from the text of its options file.
    static EntryProperties parseOptions(const QByteArray& text, const InterfaceTest& isInterface = {});
};

} // namespace kv::platform
