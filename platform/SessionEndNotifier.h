#pragma once

#include <QObject>

#include <memory>

namespace kv::platform {

// Tells the program that it is to end with the session: the desktop session or the whole
// system is going down, or the service manager asked the process to end. The program then
// saves what it must before it quits. Tests emit sessionEnding() themselves.
class SessionEndNotifier : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEndNotifier)

public:
    explicit SessionEndNotifier(QObject* parent = nullptr)
        : QObject(parent) {}
    ~SessionEndNotifier() override = default;

    // The notifier of this machine: the termination signals (SIGTERM from systemd at logout
    // and shutdown, SIGHUP when the session's terminal goes, SIGINT from a terminal's Ctrl+C),
    // delivered in the event loop. Only one may exist at a time.
    static std::unique_ptr<SessionEndNotifier> createLinux(QObject* parent = nullptr);

Q_SIGNALS:
    void sessionEnding();
};

} // namespace kv::platform
