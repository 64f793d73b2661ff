#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>

namespace kv::fake {

// Answers questions from a queue the test fills and records every request. With no
// answer queued a box is "closed" and gives its escape answer, so nothing ever blocks.
class FakeDialogs final : public platform::Dialogs {
public:
    platform::DialogButton ask(const platform::DialogRequest& request) override;

    void queueAnswer(platform::DialogButton answer) { m_answers.enqueue(answer); }
    const QList<platform::DialogRequest>& requests() const { return m_requests; }
    void clear() {
        m_requests.clear();
        m_answers.clear();
    }

private:
    QQueue<platform::DialogButton> m_answers;
    QList<platform::DialogRequest> m_requests;
};

} // namespace kv::fake
