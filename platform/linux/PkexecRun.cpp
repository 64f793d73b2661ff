/*
 * Watches one started pkexec child. The constructor picks a pidfd notifier, or a 200 ms timer when
 * pidfd_open fails, and both call look. look reaps the child without blocking, stores its result
 * once and emits ended.
 */
#include "platform/linux/PkexecRun.h"

#include "platform/linux/PkexecAnswer.h"

#include <cerrno>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::platform {

namespace {
constexpr int pollMs = 200;
}

PkexecRun::PkexecRun(pid_t child)
    : m_child(child)
    , m_pidfd(static_cast<int>(::syscall(SYS_pidfd_open, child, 0))) {
    if (m_pidfd.valid()) {
        m_notifier = std::make_unique<QSocketNotifier>(m_pidfd.get(), QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &PkexecRun::look);
    } else {
        m_poll.setInterval(pollMs);
        connect(&m_poll, &QTimer::timeout, this, &PkexecRun::look);
        m_poll.start();
    }
}

PkexecRun::~PkexecRun() = default;

void PkexecRun::look() {
    // Once a result is stored the child is already reaped, so later notifications are ignored.
    if (m_result)
        return;
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(m_child, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // Zero means the child still runs, and waitpid with WNOHANG did not reap it.
    if (done == 0)
        return;
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_poll.stop();
    if (done < 0)
        m_result = Error::failed(QStringLiteral("pkexec could not be waited for"));
    else if (WIFEXITED(status))
        m_result = pkexecAnswer(WEXITSTATUS(status), QString());
    else
        // The program that pkexec became ended on a signal; its number, as a shell gives it.
        m_result = 128 + WTERMSIG(status);
    Q_EMIT ended();
}

} // namespace kv::platform
