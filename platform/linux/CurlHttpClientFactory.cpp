/*
 * Builds one new libcurl client per call, handing on the factory's CA file.
 */
#include "platform/linux/CurlHttpClientFactory.h"

#include "platform/linux/CurlHttpClient.h"

namespace kv::platform {

std::unique_ptr<HttpClient> CurlHttpClientFactory::create() {
    return std::make_unique<CurlHttpClient>(m_caFile);
}

} // namespace kv::platform
