/*
 * Adapts DownloadAndExtract to ModuleFileSource: fetch passes the name, path and acceptance check
 * through, and keeps only success or the error, not the outcome.
 */
#include "updater_app/core/HttpModuleFileSource.h"

#include <utility>

namespace kv::updater {

HttpModuleFileSource::HttpModuleFileSource(platform::HttpClientFactory& http, platform::Clock& clock,
                                           QString downloadBase)
    : m_download(http, clock, std::move(downloadBase)) {
}

HttpModuleFileSource::~HttpModuleFileSource() = default;

Result<void> HttpModuleFileSource::fetch(const QString& fileName, const QString& path, const Progress& progress,
                                         const Acceptance& acceptance) {
    // The second count is ignored, and with no progress callback the download is never cancelled.
    const DownloadAndExtract::Progress counted = [&progress](qint64 received, qint64) {
        return !progress || progress(received);
    };
    Result<DownloadOutcome> outcome = m_download.run(fileName, path, counted, acceptance);
    if (!outcome)
        return outcome.error();
    return {};
}

} // namespace kv::updater
