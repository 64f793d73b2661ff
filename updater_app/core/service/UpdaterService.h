#pragma once

#include "platform/HttpClient.h"
#include "updater_app/core/config/DocumentLimits.h"
#include "updater_app/core/config/ServiceAddresses.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/core/service/ServiceTimeouts.h"

#include <QString>

#include <memory>

namespace kv::updater {

// A proxy of the update web service. With UseWSDL it binds through the service description
// (Addr, or defWSDL when Addr is empty) to the port "IkvupdatePort" of the service
// "Ikvupdateservice"; otherwise it sends to the endpoint Addr (or defURL). Making the proxy
// never fails: the description is read at the first call, and a description that cannot be
// fetched or read, or that lacks the service or the port, is that call's error. The proxy
// keeps its own copy of the addresses; `http` must outlive it. Every document it reads keeps
// within `limits`; `progress` is called while each answer arrives (see SoapUpdaterProxy).
std::shared_ptr<Ikvupdater> GetUpdaterService(platform::HttpClientFactory& http, const ServiceAddresses& addresses,
                                              bool UseWSDL = true, const QString& Addr = {},
                                              const ServiceTimeouts& timeouts = {}, const DocumentLimits& limits = {},
                                              platform::HttpProgress progress = {});

} // namespace kv::updater
