#pragma once

#include "platform/ElevatedRun.h"
#include "platform/UniqueFd.h"

#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <sys/types.h>

namespace kv::platform {

// A started pkexec, watched through a pidfd (or looked at every 200 ms on kernels without
// one) and reaped once it ended. Destroyed before that, it only stops watching: pkexec has
// become the program, which runs as root and goes on by itself.
class PkexecRun final : public ElevatedRun {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PkexecRun)

public:
    explicit PkexecRun(pid_t child);
    ~PkexecRun() override;

    const std::optional<Result<int>>& result() const override { return m_result; }

private:
    void look();

    pid_t m_child;
    UniqueFd m_pidfd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_poll;
    std::optional<Result<int>> m_result;
};

} // namespace kv::platform
