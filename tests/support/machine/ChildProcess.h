#pragma once

#include <QProcess>

namespace kv::test {

// A process that a test starts and that is ended, and waited for, when the test leaves,
// whichever way it leaves.
class ChildProcess final : public QProcess {
public:
    ~ChildProcess() override {
        if (state() != NotRunning) {
            terminate();
            if (!waitForFinished(5000))
                kill();
            waitForFinished(5000);
        }
    }
};

} // namespace kv::test
