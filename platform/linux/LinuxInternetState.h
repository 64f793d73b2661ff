#pragma once

#include "platform/InternetState.h"

#include <QString>

namespace kv::platform {

// The Internet connection state on Linux: NetworkManager's, when it runs; else the kernel's
// routing tables (see NetworkManagerState.h and DefaultRouteState.h for what each flag
// means there). Besides:
// - Proxy when the environment names a proxy for web addresses (http_proxy, https_proxy,
//   all_proxy, in either case), the variables libcurl itself follows;
// - RasInstalled when pppd, the dial-up service the phonebook is built on, is installed.
class LinuxInternetState final : public InternetState {
    Q_DISABLE_COPY_MOVE(LinuxInternetState)

public:
    // busConnectionName: a connection made with QDBusConnection::connectToBus (tests give a
    // private bus); empty for the system bus.
    explicit LinuxInternetState(QString busConnectionName = {});
    ~LinuxInternetState() override = default;

    bool query(Flags& flags) override;

private:
    QString m_busConnectionName;
};

} // namespace kv::platform
