/*
 * Keeps per-address answer lists and a request log behind one mutex, so clients on other threads
 * can call respond while the test scripts and reads. respond logs the request, checks the address,
 * takes the next answer and delivers its body in two steps, to a file or into memory.
 */
#include "platform/fake/FakeHttpClientFactory.h"

#include "platform/fake/FakeHttpClient.h"

#include <QFile>
#include <QMutexLocker>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace kv::fake {

void FakeHttpClientFactory::answer(const QString& url, Answer answer) {
    const QMutexLocker lock(&m_mutex);
    // Appending keeps earlier answers for the same address ahead of this one.
    m_answers[url].append(std::move(answer));
}

void FakeHttpClientFactory::clearAnswers() {
    const QMutexLocker lock(&m_mutex);
    m_answers.clear();
}

QList<FakeHttpClientFactory::Request> FakeHttpClientFactory::requests() const {
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

void FakeHttpClientFactory::clearRequests() {
    const QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

int FakeHttpClientFactory::clientsMade() const {
    const QMutexLocker lock(&m_mutex);
    return m_clientsMade;
}

std::unique_ptr<platform::HttpClient> FakeHttpClientFactory::create() {
    const QMutexLocker lock(&m_mutex);
    ++m_clientsMade;
    // Each client refers back to this factory, which must outlive it.
    return std::make_unique<FakeHttpClient>(*this);
}

FakeHttpClientFactory::Answer FakeHttpClientFactory::next(const QString& url, bool& found) {
    const QMutexLocker lock(&m_mutex);
    auto it = m_answers.find(url);
    found = it != m_answers.end() && !it->isEmpty();
    if (!found)
        return {};
    // The last answer is copied, not taken, so it stays for every later request; e.g. answers A, B
    // give A, B, B, B.
    return it->size() > 1 ? it->takeFirst() : it->first();
}

Result<platform::HttpResponse> FakeHttpClientFactory::respond(const platform::HttpRequest& request,
                                                              const QString& downloadPath,
                                                              const platform::HttpProgress& progress) {
    {
        const QMutexLocker lock(&m_mutex);
        // Recorded before any check, so refused and unanswered requests also show up in
        // requests().
        m_requests.append({request, downloadPath});
    }
    // The same address rule as the real client, so a caller's test sees the same refusal.
    const QUrl url(request.url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return Error::badFormat(u"The address \""_s + request.url + u"\" is not an http or https address"_s);

    bool found = false;
    const Answer answer = next(request.url, found);
    if (!found)
        return Error::network(u"Cannot connect to "_s + url.host() + u" (nothing scripted for "_s + request.url +
                              u")"_s);
    if (answer.error)
        return *answer.error;
    // The real client's bound on what fetch() keeps in memory.
    if (downloadPath.isEmpty() && answer.body.size() > request.maxFetchBytes)
        return Error::badFormat(u"The answer of "_s + request.url + u" is longer than the "_s +
                                QString::number(request.maxFetchBytes) + u" bytes it may have"_s);

    // For a fetch the file has no name and stays closed, so the loop below writes nothing.
    QFile file(downloadPath);
    if (!downloadPath.isEmpty() && !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Error::io(u"Cannot create the download file "_s + downloadPath);

    // The body arrives in two halves, so a caller's progress and cancel are exercised.
    const qint64 total = answer.body.size();
    // E.g. a 5-byte body reports progress at 2 and then 5; an empty body reports 0 twice.
    const qint64 half = total / 2;
    qint64 done = 0;
    for (const qint64 upTo : {half, total}) {
        if (file.isOpen())
            file.write(answer.body.constData() + done, upTo - done);
        done = upTo;
        // A callback returning false stops after the current half; a download file keeps what was
        // written so far.
        if (progress && !progress(done, total))
            return Error::cancelled(u"The transfer from "_s + request.url + u" was cancelled"_s);
    }

    platform::HttpResponse response;
    response.status = answer.status;
    response.contentType = answer.contentType;
    response.effectiveUrl = answer.effectiveUrl.isEmpty() ? request.url : answer.effectiveUrl;
    response.bodyBytes = total;
    // Only a fetch carries the body; a download reports its length alone.
    if (downloadPath.isEmpty())
        response.body = answer.body;
    return response;
}

} // namespace kv::fake
