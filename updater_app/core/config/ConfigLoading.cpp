/*
 * Holds the steps both loaders share. fetchCopy has the writer fetch and store the local copy,
 * then reads that copy back, checked against the limits, into the caller's document. parse turns a
 * loaded document into addresses, and each output is assigned only on success.
 */
#include "updater_app/core/config/ConfigLoading.h"

#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/ConfigDocument.h"
#include "updater_app/core/config/LocalConfigCopy.h"

namespace kv::updater {

ConfigLoading::Fetched ConfigLoading::fetchCopy(MachineStateWriter& writer, MachineStateWriter::ConfigAddress address,
                                                const LocalConfigCopy& copy, QDomDocument& document) {
    if (const Result<void> refreshed = writer.refreshConfigCopy(address); !refreshed) {
        qCInfo(lcUpdater) << "configuration not fetched:" << refreshed.error().message;
        // NotFound from the writer marks an XML document without a configuration, so callers can
        // tell it apart from no document at all.
        return refreshed.error().code == Error::Code::NotFound ? Fetched::NoConfiguration : Fetched::NotFetched;
    }
    Result<QDomDocument> loaded = copy.load();
    if (!loaded)
        return Fetched::NotFetched;
    document = std::move(*loaded);
    return Fetched::Loaded;
}

bool ConfigLoading::parse(const QDomDocument& document, ServiceAddresses& addresses) {
    const Result<ServiceAddresses> parsed = ConfigDocument::parse(document);
    if (!parsed) {
        qCWarning(lcUpdater) << "configuration refused:" << parsed.error().message;
        return false;
    }
    addresses = *parsed;
    return true;
}

} // namespace kv::updater
