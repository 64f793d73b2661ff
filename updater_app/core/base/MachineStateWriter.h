#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::updater {

// The only machine-wide state that a process without administrator rights may change: the
// tray program runs as the user, yet records its weekly check, its client id and a fresh
// configuration copy in places only root may write. Each write decides its own content
// (the time, the id, the fetched document), so a caller cannot smuggle data into the
// machine hive or the program folder through it. A process that may write the machine
// hive uses DirectMachineStateWriter; an ordinary user's process one that asks a
// privileged helper to do the same.
class MachineStateWriter {
public:
    // Where the configuration document is fetched from when refreshing it.
    enum class ConfigAddress {
        Configured,          // httpcfgfile only: empty fails (the wizard's rule)
        ConfiguredOrDefault, // httpcfgfile, else DefaultConfigAddress (the tray's rule)
    };

    virtual ~MachineStateWriter() = default;

    // lastupdate := now, taken by the writer from its own clock. Fails when the updater's
    // machine key does not exist (it is opened, not created).
    virtual Result<void> recordLastUpdate() = 0;

    // The stored clientid when it is a braced GUID (returned as stored); otherwise a new one
    // is written and returned. Fails when the updater's machine key does not exist.
    virtual Result<QString> ensureClientId() = 0;

    // Fetches the configuration document from the address the machine hive names and
    // replaces the local copy kvupdate.xml with it, atomically and only when it parses as
    // a configuration. A failed fetch or a bad document leaves the copy as it was; an XML
    // document that gives no service description (its defWSDL blank) is refused as NotFound.
    virtual Result<void> refreshConfigCopy(ConfigAddress address) = 0;
};

} // namespace kv::updater
