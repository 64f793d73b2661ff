#include "platform/linux/SignalSessionEndNotifier.h"

#include "platform/UniqueFd.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv::platform {

namespace {

constexpr int WatchedSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe between the handler and the event loop; invalid while the signals are not watched.
UniqueFd g_readEnd;
UniqueFd g_writeEnd;
// Set by the handler: the one thing a handler may write besides the pipe.
volatile std::sig_atomic_t g_signalled = 0;
bool g_notifierExists = false;

extern "C" void onTerminationSignal(int) {
    const int savedErrno = errno;
    g_signalled = 1;
    const char byte = 1;
    // A full pipe already holds a wake-up; the byte may go.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd.get(), &byte, 1);
    errno = savedErrno;
}

void setHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : WatchedSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

void SessionEndNotifier::watchLinuxSignals() {
    if (g_readEnd.valid())
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SignalSessionEndNotifier: no pipe: %s", std::strerror(errno));
        return;
    }
    g_readEnd.reset(ends[0]);
    g_writeEnd.reset(ends[1]);
    setHandlers(onTerminationSignal);
}

std::unique_ptr<SessionEndNotifier> SessionEndNotifier::createLinux(QObject* parent) {
    return std::make_unique<SignalSessionEndNotifier>(parent);
}

SignalSessionEndNotifier::SignalSessionEndNotifier(QObject* parent)
    : SessionEndNotifier(parent) {
    if (g_notifierExists) {
        qWarning("SignalSessionEndNotifier: only one may exist");
        return;
    }
    watchLinuxSignals();
    if (!g_readEnd.valid())
        return;
    g_notifierExists = true;
    // A byte written before this point is still in the pipe: the first pass of the event
    // loop delivers it.
    m_notifier = new QSocketNotifier(g_readEnd.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalSessionEndNotifier::readPipe);
}

SignalSessionEndNotifier::~SignalSessionEndNotifier() {
    if (!m_notifier)
        return;
    setHandlers(SIG_DFL);
    delete m_notifier;
    g_readEnd.reset();
    g_writeEnd.reset();
    g_signalled = 0;
    g_notifierExists = false;
}

bool SignalSessionEndNotifier::ending() const {
    return g_signalled != 0 || SessionEndNotifier::ending();
}

void SignalSessionEndNotifier::readPipe() {
    char bytes[64];
    while (::read(g_readEnd.get(), bytes, sizeof bytes) > 0) {
    }
    // One end, however many signals announced it.
    if (!SessionEndNotifier::ending())
        announce();
}

} // namespace kv::platform
