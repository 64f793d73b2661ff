#pragma once

#include "platform/HttpClient.h"

namespace kv::platform {

// Makes libcurl clients, one per thread that talks HTTP.
class CurlHttpClientFactory final : public HttpClientFactory {
    Q_DISABLE_COPY_MOVE(CurlHttpClientFactory)

public:
    // caFile: see CurlHttpClient; the platform builds the factory without one.
    explicit CurlHttpClientFactory(QString caFile = {})
        : m_caFile(std::move(caFile)) {}
    ~CurlHttpClientFactory() override = default;

    std::unique_ptr<HttpClient> create() override;

private:
    QString m_caFile;
};

} // namespace kv::platform
