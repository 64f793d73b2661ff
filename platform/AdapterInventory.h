#pragma once

#include "platform/AdapterInstance.h"
#include "platform/Result.h"

#include <QList>

namespace kv::platform {

// The machine's network adapters and their IP configuration, as instances of two classes
// with named properties. What each class holds:
//
// Win32_NetworkAdapter, one instance per adapter: AdapterType, AdapterTypeID, AutoSense,
// Availability, Caption, ConfigManagerErrorCode, ConfigManagerUserConfig, CreationClassName,
// Description, DeviceID, ErrorCleared, ErrorDescription, Index, InstallDate, Installed,
// LastErrorCode, MACAddress, Manufacturer, MaxNumberControlled, MaxSpeed, Name,
// NetConnectionID, NetConnectionStatus, NetworkAddresses (array), PermanentAddress,
// PNPDeviceID, PowerManagementCapabilities (array), PowerManagementSupported, ProductName,
// ServiceName, Speed, Status, StatusInfo, SystemCreationClassName, SystemName,
// TimeOfLastReset.
//
// Win32_NetworkAdapterConfiguration, one instance per adapter that has a MAC address:
// Index (the adapter's), IPAddress, DefaultIPGateway and IPSubnet (arrays), DHCPEnabled,
// SettingID, Description, MACAddress, IPEnabled.
//
// The Description of both is the text the interface table gives the same adapter, so an
// adapter chosen here is found again there.
class AdapterInventory {
public:
    enum class AdapterClass { Win32_NetworkAdapter, Win32_NetworkAdapterConfiguration };

    virtual ~AdapterInventory() = default;

    // Every instance of the class, in the order the system lists them; an error when the
    // inventory cannot be asked at all.
    virtual Result<QList<AdapterInstance>> instances(AdapterClass adapterClass) = 0;
};

} // namespace kv::platform
