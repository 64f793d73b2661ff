#include "platform/linux/SignalSessionEndNotifier.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv::platform {

namespace {

constexpr int WatchedSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe between the handler and the event loop; -1 while no notifier exists.
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; the byte may go.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

std::unique_ptr<SessionEndNotifier> SessionEndNotifier::createLinux(QObject* parent) {
    return std::make_unique<SignalSessionEndNotifier>(parent);
}

SignalSessionEndNotifier::SignalSessionEndNotifier(QObject* parent)
    : SessionEndNotifier(parent) {
    if (g_pipe[0] >= 0) {
        qWarning("SignalSessionEndNotifier: only one may exist");
        return;
    }
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SignalSessionEndNotifier: no pipe: %s", std::strerror(errno));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : WatchedSignals)
        ::sigaction(signal, &action, nullptr);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalSessionEndNotifier::readPipe);
}

SignalSessionEndNotifier::~SignalSessionEndNotifier() {
    if (!m_notifier)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : WatchedSignals)
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalSessionEndNotifier::readPipe() {
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    Q_EMIT sessionEnding();
}

} // namespace kv::platform
