#pragma once

#include "platform/InternetState.h"

#include <QString>

#include <optional>

class QDBusConnection;

namespace kv::platform::networkmanager {

// What NetworkManager says, read from its D-Bus properties.
struct Reading {
    unsigned state = 0;                 // NMState: 70 global, 60 site, 50 local, 40 connecting, ...
    QString primaryConnectionType;      // the type of the connection that holds the default route
    bool connectionsConfigured = false; // NetworkManager keeps at least one connection profile
};

// nullopt when NetworkManager does not answer on that bus (not installed, not running,
// no system bus): the caller then looks at the routing tables itself.
std::optional<Reading> read(const QDBusConnection& bus);

// The flags for a reading:
// - online (no Offline) in NetworkManager's states CONNECTED_SITE (60) and CONNECTED_GLOBAL
//   (70): both mean a default route is up; SITE only says that NetworkManager's own probe
//   of the Internet failed, which an update server on an intranet or behind a firewall that
//   blocks the probe does not care about. NetworkManager derives the state from its
//   Connectivity check, so the state alone carries both. Every other state is Offline;
// - Modem when the primary connection is a dial-up kind (mobile broadband, PPPoE, ADSL,
//   Bluetooth dial-up), Lan for every other kind (Ethernet, Wi-Fi, VPN, bridges, ...);
// - Configured when NetworkManager keeps a connection profile, or one is active.
InternetState::Flags flagsFor(const Reading& reading);

} // namespace kv::platform::networkmanager
