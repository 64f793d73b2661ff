#pragma once

#include "platform/SessionEndNotifier.h"

class QSocketNotifier;

namespace kv::platform {

// Turns the termination signals into sessionEnding() in the event loop. A signal handler may
// do almost nothing safely, so it only notes the signal and writes one byte into a pipe; the
// event loop watches the pipe's other end and does the real work there. The handlers are
// installed by SessionEndNotifier::watchLinuxSignals(), at the latest by this constructor.
class SignalSessionEndNotifier final : public SessionEndNotifier {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignalSessionEndNotifier)

public:
    explicit SignalSessionEndNotifier(QObject* parent = nullptr);
    ~SignalSessionEndNotifier() override;

    // False when the pipe or a handler could not be set up; the program then ends with the
    // signals' default action, as it would without this notifier.
    bool isWatching() const { return m_notifier != nullptr; }
    // Also a signal that the event loop has not delivered yet.
    bool ending() const override;

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kv::platform
