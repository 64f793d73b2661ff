/*
 * Reports the Internet connection flags: NetworkManager's reading over D-Bus when one can be had,
 * otherwise the default-route check, then adds the proxy and dial-up flags.
 */
#include "platform/linux/LinuxInternetState.h"

#include "platform/SysPaths.h"
#include "platform/linux/DefaultRouteState.h"
#include "platform/linux/NetworkManagerState.h"

#include <QDBusConnection>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

bool proxyConfigured() {
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        // Unset and set-but-empty count alike, so "http_proxy=" names no proxy.
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
}

bool dialUpInstalled() {
    return QFileInfo(sysPath(u"/usr/sbin/pppd"_s)).isExecutable();
}

} // namespace

LinuxInternetState::LinuxInternetState(QString busConnectionName)
    : m_busConnectionName(std::move(busConnectionName)) {
}

bool LinuxInternetState::query(Flags& flags) {
    const QDBusConnection bus =
        m_busConnectionName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(m_busConnectionName);
    std::optional<Flags> state;
    if (const auto reading = networkmanager::read(bus))
        state = networkmanager::flagsFor(*reading);
    else
        state = defaultroute::query();
    // Neither source gave a state: flags is left untouched.
    if (!state)
        return false;
    flags = *state;
    if (proxyConfigured())
        flags |= Proxy;
    if (dialUpInstalled())
        flags |= RasInstalled;
    return true;
}

} // namespace kv::platform
