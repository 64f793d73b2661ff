#pragma once

#include "platform/SystemShutdown.h"

#include <QDBusConnection>

namespace kv::platform {

// systemd-logind over D-Bus: org.freedesktop.login1.Manager's Reboot and PowerOff with
// interactive = false (nobody is asked for a password; polkit decides by the caller's
// rights), and Terminate on the caller's own session for a log-off. Tests hand in a
// connection to a private bus.
class LogindSystemShutdown final : public SystemShutdown {
public:
    explicit LogindSystemShutdown(QDBusConnection bus = QDBusConnection::systemBus());

    Result<void> end(Action action) override;

private:
    QDBusConnection m_bus;
};

} // namespace kv::platform
