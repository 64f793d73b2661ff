#pragma once

#include "updater_app/core/install/DownloadAndExtract.h"
#include "updater_app/core/install/ModuleFileSource.h"

namespace kv::updater {

// The program's source of module files: the download server at defHTTP, through
// DownloadAndExtract (streamed to disk, unpacked when it is an archive).
class HttpModuleFileSource final : public ModuleFileSource {
    Q_DISABLE_COPY_MOVE(HttpModuleFileSource)

public:
    HttpModuleFileSource(platform::HttpClientFactory& http, platform::Clock& clock, QString downloadBase,
                         DownloadLimits limits);
    ~HttpModuleFileSource() override;

    Result<void> fetch(const ModuleFileRequest& request) override;

private:
    DownloadAndExtract m_download;
};

} // namespace kv::updater
