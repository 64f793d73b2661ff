/*
 * Both calls forward to the factory that made the client, so all its clients share one script and
 * one request record.
 */
#include "platform/fake/FakeHttpClient.h"

#include "platform/fake/FakeHttpClientFactory.h"

namespace kv::fake {

Result<platform::HttpResponse> FakeHttpClient::fetch(const platform::HttpRequest& request,
                                                     const platform::HttpProgress& progress) {
    // An empty download path is how the factory tells a fetch from a download.
    return m_factory.respond(request, {}, progress);
}

Result<platform::HttpResponse> FakeHttpClient::download(const platform::HttpRequest& request, const QString& filePath,
                                                        const platform::HttpProgress& progress) {
    return m_factory.respond(request, filePath, progress);
}

} // namespace kv::fake
