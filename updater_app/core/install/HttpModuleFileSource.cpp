/*
 * Fits DownloadAndExtract to the ModuleFileSource interface: each fetch runs one download into the
 * request's target and passes on only success or the error.
 */
#include "updater_app/core/install/HttpModuleFileSource.h"

#include <utility>

namespace kv::updater {

HttpModuleFileSource::HttpModuleFileSource(platform::HttpClientFactory& http, platform::Clock& clock,
                                           QString downloadBase, DownloadLimits limits)
    : m_download(http, clock, std::move(downloadBase), limits) {
}

HttpModuleFileSource::~HttpModuleFileSource() = default;

Result<void> HttpModuleFileSource::fetch(const ModuleFileRequest& request) {
    Result<DownloadOutcome> outcome = m_download.run(request);
    // The outcome's byte count, content kind and listed name are dropped here; callers of fetch
    // see none of them.
    if (!outcome)
        return outcome.error();
    return {};
}

} // namespace kv::updater
