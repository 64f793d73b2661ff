/*
 * Records each request, then answers from the queue or, when it is empty, with the request's
 * escape answer.
 */
#include "platform/fake/FakeDialogs.h"

namespace kv::fake {

platform::DialogButton FakeDialogs::ask(const platform::DialogRequest& request) {
    m_requests.append(request);
    return m_answers.isEmpty() ? platform::escapeAnswer(request.buttons) : m_answers.dequeue();
}

} // namespace kv::fake
