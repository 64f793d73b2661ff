#pragma once

#include "updater_app/core/base/MachineStateWriter.h"
#include "updater_app/core/config/ServiceAddresses.h"

#include <QDomDocument>

namespace kv::updater {

class LocalConfigCopy;

// The steps the wizard's and the tray's configuration loaders take alike. A failed step
// leaves what it was to fill as it was; a failed fetch and a refused document are logged.
class ConfigLoading final {
public:
    enum class Fetched {
        Loaded,          // stored as the local copy and read into the document
        NotFetched,      // no document came, or none that is XML
        NoConfiguration, // an XML document came, but one without a service description
    };

    // Has the writer fetch the document from `address` and store it as the local copy, then
    // reads the copy into `document`.
    static Fetched fetchCopy(MachineStateWriter& writer, MachineStateWriter::ConfigAddress address,
                             const LocalConfigCopy& copy, QDomDocument& document);
    // Fills the addresses from a loaded document.
    static bool parse(const QDomDocument& document, ServiceAddresses& addresses);
};

} // namespace kv::updater
