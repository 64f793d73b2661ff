/*
 * Chooses the address and the binding from UseWSDL and hands them to a new SoapUpdaterProxy;
 * nothing is fetched here.
 */
#include "updater_app/core/service/UpdaterService.h"

#include "updater_app/core/service/SoapUpdaterProxy.h"

namespace kv::updater {

std::shared_ptr<Ikvupdater> GetUpdaterService(platform::HttpClientFactory& http, const ServiceAddresses& addresses,
                                              bool UseWSDL, const QString& Addr, const ServiceTimeouts& timeouts,
                                              const DocumentLimits& limits, platform::HttpProgress progress) {
    QString address = Addr;
    // Only an Addr that is exactly empty falls back to the default; one made of blanks is passed
    // on and refused at the first call.
    if (address.isEmpty())
        address = UseWSDL ? addresses.defWSDL : addresses.defURL;
    const auto binding =
        UseWSDL ? SoapUpdaterProxy::Binding::ThroughDescription : SoapUpdaterProxy::Binding::ToEndpoint;
    return std::make_shared<SoapUpdaterProxy>(http, binding, address, timeouts, limits, std::move(progress));
}

} // namespace kv::updater
