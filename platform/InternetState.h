#pragma once

#include <QFlags>

namespace kv::platform {

// The computer's Internet connection state as the updater asks for it: whether the
// system could tell at all, and what it reported.
class InternetState {
public:
    enum Flag {
        Configured = 1 << 0,
        Lan = 1 << 1,
        Modem = 1 << 2,
        Offline = 1 << 3,
        Proxy = 1 << 4,
        RasInstalled = 1 << 5,
    };
    Q_DECLARE_FLAGS(Flags, Flag)

    virtual ~InternetState() = default;

    // True when the system reported a state; `flags` then holds it.
    virtual bool query(Flags& flags) = 0;

    // Online: a state was reported and it does not carry Offline.
    bool isOnline() {
        Flags flags;
        return query(flags) && !flags.testFlag(Offline);
    }
};

} // namespace kv::platform

Q_DECLARE_OPERATORS_FOR_FLAGS(kv::platform::InternetState::Flags)
