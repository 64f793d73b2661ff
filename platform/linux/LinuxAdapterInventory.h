#pragma once

#include "platform/AdapterInventory.h"

namespace kv::platform {

// The adapter inventory of a Linux machine: one adapter per entry of /sys/class/net, in
// the order of the interface indexes, with its IP configuration from getifaddrs and the
// kernel's route tables.
//
// Names follow the desktop's network folder: an adapter's connection name is its interface
// name, its description the one the interface table gives it (the udev model name, else the
// interface name). Loopback and dial-up interfaces have no connection name of their own:
// the one is not a network connection, the others are reached through the phonebook.
class LinuxAdapterInventory final : public AdapterInventory {
public:
    Result<QList<AdapterInstance>> instances(AdapterClass adapterClass) override;
};

} // namespace kv::platform
