/*
 * Builds adapter records for the fake inventory. ethernetAdapter fills in one adapter's
 * properties, and configuration fills in its IP settings; tests pass the same index to both, so
 * that an adapter and its configuration correspond. Each returns an AdapterInstance built one
 * property at a time with set.
 */
#pragma once

#include "platform/AdapterInstance.h"

#include <QStringList>

// Adapters and configurations as the inventory of a typical machine lists them, for tests
// that set up the fake inventory.
namespace kv::test {

using platform::AdapterInstance;
using platform::AdapterValue;

// Wraps a UTF-8 literal as a text AdapterValue.
inline AdapterValue text(const char* value) {
    return AdapterValue::text(QString::fromUtf8(value));
}

// An Ethernet adapter with every property the reader asks for.
inline AdapterInstance ethernetAdapter(qint64 index, const char* connection, const char* description) {
    AdapterInstance a;
    // A default-constructed AdapterValue, set for each property this adapter leaves empty.
    const AdapterValue null;
    a.set(QStringLiteral("AdapterType"), text("Ethernet 802.3"));
    a.set(QStringLiteral("AdapterTypeID"), AdapterValue::integer(0));
    a.set(QStringLiteral("AutoSense"), null);
    a.set(QStringLiteral("Availability"), AdapterValue::integer(3));
    // Caption puts the index in brackets before the description: index 2 with "I350 Gigabit
    // (eth0)" gives "[2] I350 Gigabit (eth0)".
    a.set(QStringLiteral("Caption"),
          AdapterValue::text(QStringLiteral("[%1] ").arg(index) + QString::fromUtf8(description)));
    a.set(QStringLiteral("ConfigManagerErrorCode"), AdapterValue::integer(0));
    a.set(QStringLiteral("ConfigManagerUserConfig"), AdapterValue::boolean(false));
    a.set(QStringLiteral("CreationClassName"), text("Win32_NetworkAdapter"));
    a.set(QStringLiteral("Description"), text(description));
    // DeviceID is the index as text, while Index holds the same number as an integer.
    a.set(QStringLiteral("DeviceID"), AdapterValue::text(QString::number(index)));
    a.set(QStringLiteral("ErrorCleared"), null);
    a.set(QStringLiteral("ErrorDescription"), null);
    a.set(QStringLiteral("Index"), AdapterValue::integer(index));
    a.set(QStringLiteral("InstallDate"), null);
    a.set(QStringLiteral("Installed"), AdapterValue::boolean(true));
    a.set(QStringLiteral("LastErrorCode"), null);
    a.set(QStringLiteral("MACAddress"), text("00:1A:2B:3C:4D:5E"));
    a.set(QStringLiteral("Manufacturer"), text("Intel Corporation"));
    a.set(QStringLiteral("MaxNumberControlled"), AdapterValue::integer(0));
    a.set(QStringLiteral("MaxSpeed"), null);
    a.set(QStringLiteral("Name"), text(description));
    // A null connection leaves NetConnectionID empty instead of making a text value.
    a.set(QStringLiteral("NetConnectionID"), connection == nullptr ? null : text(connection));
    a.set(QStringLiteral("NetConnectionStatus"), AdapterValue::integer(2));
    a.set(QStringLiteral("NetworkAddresses"), null);
    a.set(QStringLiteral("PermanentAddress"), null);
    a.set(QStringLiteral("PNPDeviceID"), text("PCI\\VEN_8086&DEV_100E"));
    a.set(QStringLiteral("PowerManagementCapabilities"), null);
    a.set(QStringLiteral("PowerManagementSupported"), AdapterValue::boolean(false));
    a.set(QStringLiteral("ProductName"), text(description));
    a.set(QStringLiteral("ServiceName"), text("E1000"));
    a.set(QStringLiteral("Speed"), AdapterValue::integer(1000000000));
    a.set(QStringLiteral("Status"), null);
    a.set(QStringLiteral("StatusInfo"), null);
    a.set(QStringLiteral("SystemCreationClassName"), text("Win32_ComputerSystem"));
    a.set(QStringLiteral("SystemName"), text("WORKSTATION"));
    a.set(QStringLiteral("TimeOfLastReset"), text("20240102080000.000000+060"));
    return a;
}

// An empty address list leaves IPAddress empty and IPEnabled false.
inline AdapterInstance configuration(qint64 index, const char* description, const QStringList& addresses) {
    AdapterInstance c;
    c.set(QStringLiteral("Index"), AdapterValue::integer(index));
    c.set(QStringLiteral("IPAddress"), addresses.isEmpty() ? AdapterValue() : AdapterValue::textArray(addresses));
    c.set(QStringLiteral("DefaultIPGateway"), AdapterValue::textArray({QStringLiteral("192.168.1.1")}));
    // One subnet mask for each address, so IPSubnet has as many entries as the address list.
    c.set(QStringLiteral("IPSubnet"),
          AdapterValue::textArray(QStringList(addresses.size(), QStringLiteral("255.255.255.0"))));
    c.set(QStringLiteral("DHCPEnabled"), AdapterValue::boolean(true));
    c.set(QStringLiteral("SettingID"), text("{6F1D2C3B-0000-4000-8000-00000000000A}"));
    c.set(QStringLiteral("Description"), text(description));
    c.set(QStringLiteral("MACAddress"), text("00:1A:2B:3C:4D:5E"));
    c.set(QStringLiteral("IPEnabled"), AdapterValue::boolean(!addresses.isEmpty()));
    return c;
}

} // namespace kv::test
