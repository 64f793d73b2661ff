/*
 * Declares a scripted HTTP client that holds only a reference to its factory; it cannot be copied
 * or moved, and the factory must outlive it.
 */
#pragma once

#include "platform/HttpClient.h"

namespace kv::fake {

class FakeHttpClientFactory;

// A client that takes its answers from the factory's script.
class FakeHttpClient final : public platform::HttpClient {
    Q_DISABLE_COPY_MOVE(FakeHttpClient)

public:
    explicit FakeHttpClient(FakeHttpClientFactory& factory)
        : m_factory(factory) {}
    ~FakeHttpClient() override = default;

    Result<platform::HttpResponse> fetch(const platform::HttpRequest& request,
                                         const platform::HttpProgress& progress = {}) override;
    Result<platform::HttpResponse> download(const platform::HttpRequest& request, const QString& filePath,
                                            const platform::HttpProgress& progress = {}) override;

private:
    // Not owned; every fetch and download goes through it.
    FakeHttpClientFactory& m_factory;
};

} // namespace kv::fake
