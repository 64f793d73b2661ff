#pragma once

#include "platform/HttpClient.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <optional>

namespace kv::fake {

// HTTP as the test scripts it: answers per address, and a record of every request the
// clients sent, so a test of a caller can check method, address, headers and body. The
// clients it makes may run on other threads than the test's.
class FakeHttpClientFactory final : public platform::HttpClientFactory {
    Q_DISABLE_COPY_MOVE(FakeHttpClientFactory)

public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType;
        QString effectiveUrl;       // empty: the request's address
        std::optional<Error> error; // set: the request fails with it instead

        static Answer ok(QByteArray body, QByteArray contentType = "text/xml; charset=utf-8") {
            return {200, std::move(body), std::move(contentType), {}, std::nullopt};
        }
        static Answer httpStatus(int status, QByteArray body = {}) {
            return {status, std::move(body), "text/html", {}, std::nullopt};
        }
        static Answer failure(Error error) { return {0, {}, {}, {}, std::move(error)}; }
    };

    struct Request {
        platform::HttpRequest request;
        QString downloadPath; // empty for fetch()
    };

    FakeHttpClientFactory() = default;
    ~FakeHttpClientFactory() override = default;

    // Answers for one address, used in the order given; the last one answers every later
    // request. An address without answers fails as an unreachable server would.
    void answer(const QString& url, Answer answer);
    void clearAnswers();

    QList<Request> requests() const;
    void clearRequests();
    int clientsMade() const;

    std::unique_ptr<platform::HttpClient> create() override;

    // The fake clients' one way in.
    Result<platform::HttpResponse> respond(const platform::HttpRequest& request, const QString& downloadPath,
                                           const platform::HttpProgress& progress);

private:
    Answer next(const QString& url, bool& found);

    mutable QMutex m_mutex;
    QHash<QString, QList<Answer>> m_answers;
    QList<Request> m_requests;
    int m_clientsMade = 0;
};

} // namespace kv::fake
