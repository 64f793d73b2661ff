#pragma once

#include <QObject>

#include <memory>

namespace kv::platform {

// Tells the program that it is to end with the session: the desktop session or the whole
// system is going down, or the service manager asked the process to end. The program then
// saves what it must before it quits. Tests emit sessionEnding() themselves, or announce().
class SessionEndNotifier : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEndNotifier)

public:
    explicit SessionEndNotifier(QObject* parent = nullptr)
        : QObject(parent) {}
    ~SessionEndNotifier() override = default;

    // Catches the termination signals from now on, before any event loop or application
    // object exists: one that comes while the program starts is kept for the notifier
    // instead of ending the process unsaved. The first thing a program calls; calling it
    // again does nothing.
    static void watchLinuxSignals();
    // The notifier of this machine: the termination signals (SIGTERM from systemd at logout
    // and shutdown, SIGHUP when the session's terminal goes, SIGINT from a terminal's Ctrl+C),
    // delivered in the event loop, also those caught before it was made. Only one may exist
    // at a time.
    static std::unique_ptr<SessionEndNotifier> createLinux(QObject* parent = nullptr);

    // True once the session end has come, already before the event loop has delivered
    // sessionEnding(): a start that runs without an event loop asks this between its steps.
    virtual bool ending() const { return m_ending; }

    // The session ends: ending() becomes true and sessionEnding() is emitted.
    void announce() {
        m_ending = true;
        Q_EMIT sessionEnding();
    }

Q_SIGNALS:
    void sessionEnding();

private:
    bool m_ending = false;
};

} // namespace kv::platform
