#pragma once

#include "platform/InternetState.h"

#include <optional>

namespace kv::platform::defaultroute {

// The connection state from the kernel's routing tables, for machines where NetworkManager
// does not run: online when a default route (IPv4 /proc/net/route or IPv6
// /proc/net/ipv6_route, below the system root) leads out through an interface that is up.
//
// Flags, in the terms of the Windows state the updater was written against:
// - Configured: some default route exists, whether or not its link is up now (a connection
//   is set up on this machine, as "configured" meant there);
// - Lan or Modem: the interface of a usable default route; Modem when it is a PPP link
//   (a dial-up, UMTS or PPPoE connection through pppd), Lan for everything else;
// - Offline: no usable default route.
// nullopt when neither table can be read: the system could not tell.
std::optional<InternetState::Flags> query();

} // namespace kv::platform::defaultroute
