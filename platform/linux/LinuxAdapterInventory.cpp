/*
 * Builds the adapter inventory from the kernel's view of network interfaces. readInterfaces lists
 * the entries of the net class folder, readInterface fills an Interface from each entry's
 * attribute files and device links, and the list is sorted by interface index. instances then
 * turns each Interface into either a full adapter record, with the host name as system name, or,
 * for any other class, a configuration record joined with InterfaceAddressing by interface name.
 * Each call rereads everything.
 */
#include "platform/linux/LinuxAdapterInventory.h"

#include "platform/SysPaths.h"
#include "platform/linux/AdapterDescription.h"
#include "platform/linux/InterfaceAddressing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <net/if.h>
#include <net/if_arp.h>

namespace kv::platform {

namespace {
// What the kernel tells of one interface.
struct Interface {
    QString name;
    // 0 when ifindex cannot be read.
    qint64 index = 0;
    // Stays ARPHRD_VOID when the type cannot be read, which maps to no adapter type.
    unsigned long arpType = ARPHRD_VOID;
    unsigned long flags = 0;
    QByteArray operstate;
    bool carrier = false;
    // -1 when unknown; the adapter's Speed is then null.
    qint64 speedMegabits = -1;
    QString macAddress; // "02:FC:00:00:00:01"; empty when the interface has none
    QString devicePath; // below /sys/devices; empty for virtual interfaces
    QString driver;
};

QByteArray attribute(const QString& netDir, const QString& name, const char* attribute) {
    QFile file(netDir + name + QLatin1Char('/') + QLatin1StringView(attribute));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Reads at most 4096 bytes, trimmed of the trailing newline; a missing or unreadable attribute
    // gives empty text. netDir must end with a slash.
    return file.read(4096).trimmed();
}

bool isDialUp(unsigned long arpType) {
    return arpType == ARPHRD_PPP || arpType == ARPHRD_SLIP || arpType == ARPHRD_CSLIP || arpType == ARPHRD_SLIP6 ||
           arpType == ARPHRD_CSLIP6;
}

// The adapter type by the link layer, numbered and named as the adapter classes do.
// Wireless cards carry Ethernet frames and count as Ethernet.
AdapterValue adapterTypeId(unsigned long arpType) {
    // Link types not listed here, loopback among them, give a null type.
    switch (arpType) {
    case ARPHRD_ETHER:
    case ARPHRD_IEEE802:
        return AdapterValue::integer(0);
    case ARPHRD_IEEE802_TR:
        return AdapterValue::integer(1);
    case ARPHRD_FDDI:
        return AdapterValue::integer(2);
    case ARPHRD_PPP:
    case ARPHRD_SLIP:
    case ARPHRD_CSLIP:
    case ARPHRD_SLIP6:
    case ARPHRD_CSLIP6:
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case ARPHRD_NONE:
        return AdapterValue::integer(3);
    case ARPHRD_ATM:
        return AdapterValue::integer(8);
    case ARPHRD_IEEE1394:
        return AdapterValue::integer(13);
    default:
        return AdapterValue();
    }
}

AdapterValue adapterType(const AdapterValue& typeId) {
    // A null id stays null, so an unknown link layer has neither id nor type text.
    if (typeId.isNull())
        return typeId;
    switch (typeId.toInteger()) {
    case 0:
        return AdapterValue::text(QStringLiteral("Ethernet 802.3"));
    case 1:
        return AdapterValue::text(QStringLiteral("Token Ring 802.5"));
    case 2:
        return AdapterValue::text(QStringLiteral("Fiber Distributed Data Interface (FDDI)"));
    case 3:
        return AdapterValue::text(QStringLiteral("Wide Area Network (WAN)"));
    case 8:
        return AdapterValue::text(QStringLiteral("ATM"));
    case 13:
        return AdapterValue::text(QStringLiteral("1394"));
    default:
        return AdapterValue();
    }
}

// The connection states of the network folder: 0 disconnected, 1 connecting, 2 connected,
// 4 hardware not present, 7 media disconnected.
qint64 connectionStatus(const Interface& nic) {
    // A downed interface is disconnected whatever its operstate says; an up interface with
    // operstate "down" gives 7.
    if ((nic.flags & IFF_UP) == 0)
        return 0;
    const QByteArray& state = nic.operstate;
    if (state == "up")
        return 2;
    if (state == "dormant" || state == "testing")
        return 1;
    if (state == "notpresent")
        return 4;
    if (state == "down" || state == "lowerlayerdown")
        return 7;
    return nic.carrier ? 2 : 7; // "unknown": virtual links, where the carrier tells
}

QString macAddress(const QByteArray& addressLength, const QByteArray& address) {
    // Only a six-byte address in the usual 17-character form counts; an all-zero address, as
    // loopback reports, gives empty text. "02:fc:00:00:00:01" becomes "02:FC:00:00:00:01".
    if (addressLength != "6" || address.size() != 17 || address == "00:00:00:00:00:00")
        return QString();
    return QString::fromLatin1(address).toUpper();
}

// The canonical path of a link below the interface's folder, relative to base.
QString linkTarget(const QString& link, const QString& base) {
    // Empty when the link cannot be resolved.
    const QString target = QFileInfo(link).canonicalFilePath();
    if (target.isEmpty())
        return QString();
    const QString root = QFileInfo(base).canonicalFilePath();
    // A target under the base loses the base and its slash, so base/pci0000:00/0000:00:1f.6
    // becomes pci0000:00/0000:00:1f.6; a target elsewhere is kept whole.
    if (!root.isEmpty() && target.startsWith(root + QLatin1Char('/')))
        return target.mid(root.size() + 1);
    return target;
}

Interface readInterface(const QString& netDir, const QString& name) {
    Interface nic;
    nic.name = name;
    bool ok = false;
    nic.index = attribute(netDir, name, "ifindex").toLongLong(&ok);
    if (!ok)
        nic.index = 0;
    const unsigned long arpType = attribute(netDir, name, "type").toULong(&ok);
    if (ok)
        nic.arpType = arpType;
    // Flags are hexadecimal; a failed parse yields 0, which reads as not up.
    nic.flags = attribute(netDir, name, "flags").toULong(&ok, 16);
    nic.operstate = attribute(netDir, name, "operstate");
    nic.carrier = attribute(netDir, name, "carrier") == "1";
    const qint64 speed = attribute(netDir, name, "speed").toLongLong(&ok);
    // The speed file can be unreadable or hold -1 while a link is down; both end as -1.
    nic.speedMegabits = ok ? speed : -1;
    nic.macAddress = macAddress(attribute(netDir, name, "addr_len"), attribute(netDir, name, "address"));
    const QString device = netDir + name + QStringLiteral("/device");
    // Virtual interfaces have no device link, so their path and driver stay empty.
    if (QFileInfo::exists(device)) {
        const QString devices = sysPath(QStringLiteral("/sys/devices"));
        nic.devicePath = linkTarget(device, devices);
        // The driver name is the last component of where the driver link leads; an unresolved link
        // gives empty text.
        nic.driver = QFileInfo(QFileInfo(device + QStringLiteral("/driver")).canonicalFilePath()).fileName();
    }
    return nic;
}

Result<QList<Interface>> readInterfaces() {
    const QString netDir = sysPath(QStringLiteral("/sys/class/net/"));
    const QByteArray encoded = QFile::encodeName(netDir);
    DIR* directory = ::opendir(encoded.constData());
    if (directory == nullptr)
        return Error::io(QStringLiteral("The network adapters cannot be listed (%1): %2")
                             .arg(netDir, QString::fromLocal8Bit(std::strerror(errno))));
    QList<Interface> interfaces;
    while (const dirent* entry = ::readdir(directory)) {
        // Skips "." and ".." along with any hidden entry.
        if (entry->d_name[0] == '.')
            continue;
        interfaces.append(readInterface(netDir, QFile::decodeName(entry->d_name)));
    }
    ::closedir(directory);
    // Directory order is not fixed, so the list is sorted by interface index.
    std::sort(interfaces.begin(), interfaces.end(),
              [](const Interface& a, const Interface& b) { return a.index < b.index; });
    return interfaces;
}

AdapterValue textOrNull(const QString& text) {
    return text.isEmpty() ? AdapterValue() : AdapterValue::text(text);
}

AdapterValue arrayOrNull(const QStringList& texts) {
    return texts.isEmpty() ? AdapterValue() : AdapterValue::textArray(texts);
}

QString description(const Interface& nic) {
    // The index is narrowed to 32 bits; dial-up is told from the link type.
    return AdapterDescription::describe(nic.name, static_cast<std::uint32_t>(nic.index), isDialUp(nic.arpType));
}

AdapterInstance adapter(const Interface& nic, const AdapterValue& systemName) {
    const QString text = description(nic);
    const bool hasConnection = nic.arpType != ARPHRD_LOOPBACK && !isDialUp(nic.arpType);
    const AdapterValue typeId = adapterTypeId(nic.arpType);
    const AdapterValue null;

    AdapterInstance instance;
    instance.set(QStringLiteral("AdapterType"), adapterType(typeId));
    instance.set(QStringLiteral("AdapterTypeID"), typeId);
    instance.set(QStringLiteral("AutoSense"), null);
    // 3: running at full power; 8: off line.
    instance.set(QStringLiteral("Availability"), AdapterValue::integer((nic.flags & IFF_UP) != 0 ? 3 : 8));
    instance.set(QStringLiteral("Caption"),
                 AdapterValue::text(QStringLiteral("[%1] ").arg(nic.index, 8, 10, QLatin1Char('0')) + text));
    instance.set(QStringLiteral("ConfigManagerErrorCode"), AdapterValue::integer(0));
    instance.set(QStringLiteral("ConfigManagerUserConfig"), AdapterValue::boolean(false));
    instance.set(QStringLiteral("CreationClassName"), AdapterValue::text(QStringLiteral("Win32_NetworkAdapter")));
    instance.set(QStringLiteral("Description"), AdapterValue::text(text));
    instance.set(QStringLiteral("DeviceID"), AdapterValue::text(QString::number(nic.index)));
    instance.set(QStringLiteral("ErrorCleared"), null);
    instance.set(QStringLiteral("ErrorDescription"), null);
    instance.set(QStringLiteral("Index"), AdapterValue::integer(nic.index));
    instance.set(QStringLiteral("InstallDate"), null);
    instance.set(QStringLiteral("Installed"), AdapterValue::boolean(true));
    instance.set(QStringLiteral("LastErrorCode"), null);
    instance.set(QStringLiteral("MACAddress"), textOrNull(nic.macAddress));
    instance.set(QStringLiteral("Manufacturer"), null);
    instance.set(QStringLiteral("MaxNumberControlled"), AdapterValue::integer(0));
    instance.set(QStringLiteral("MaxSpeed"), null);
    instance.set(QStringLiteral("Name"), AdapterValue::text(text));
    instance.set(QStringLiteral("NetConnectionID"), hasConnection ? AdapterValue::text(nic.name) : null);
    instance.set(QStringLiteral("NetConnectionStatus"),
                 hasConnection ? AdapterValue::integer(connectionStatus(nic)) : null);
    instance.set(QStringLiteral("NetworkAddresses"), null);
    instance.set(QStringLiteral("PermanentAddress"), null);
    instance.set(QStringLiteral("PNPDeviceID"), textOrNull(nic.devicePath));
    instance.set(QStringLiteral("PowerManagementCapabilities"), null);
    instance.set(QStringLiteral("PowerManagementSupported"), AdapterValue::boolean(false));
    instance.set(QStringLiteral("ProductName"), AdapterValue::text(text));
    instance.set(QStringLiteral("ServiceName"), textOrNull(nic.driver));
    instance.set(QStringLiteral("Speed"),
                 nic.speedMegabits > 0 ? AdapterValue::integer(nic.speedMegabits * 1000000) : null);
    instance.set(QStringLiteral("Status"), null);
    instance.set(QStringLiteral("StatusInfo"), null);
    instance.set(QStringLiteral("SystemCreationClassName"), AdapterValue::text(QStringLiteral("Win32_ComputerSystem")));
    instance.set(QStringLiteral("SystemName"), systemName);
    instance.set(QStringLiteral("TimeOfLastReset"), null);
    return instance;
}

AdapterInstance configuration(const Interface& nic, const InterfaceAddressing& addressing) {
    const InterfaceAddressing::Addresses own = addressing.addresses(nic.name);
    AdapterInstance instance;
    instance.set(QStringLiteral("Index"), AdapterValue::integer(nic.index));
    instance.set(QStringLiteral("IPAddress"), arrayOrNull(own.addresses));
    instance.set(QStringLiteral("DefaultIPGateway"), arrayOrNull(addressing.gateways(nic.name)));
    instance.set(QStringLiteral("IPSubnet"), arrayOrNull(own.subnets));
    // True when some IPv4 address of the interface has a limited lifetime.
    instance.set(QStringLiteral("DHCPEnabled"), AdapterValue::boolean(addressing.hasLease(nic.name)));
    instance.set(QStringLiteral("SettingID"), AdapterValue::text(nic.name));
    instance.set(QStringLiteral("Description"), AdapterValue::text(description(nic)));
    // instances calls this only for interfaces with a hardware address, so the text here is not
    // empty.
    instance.set(QStringLiteral("MACAddress"), AdapterValue::text(nic.macAddress));
    // Any address, IPv4 or IPv6, marks the adapter IP-enabled.
    instance.set(QStringLiteral("IPEnabled"), AdapterValue::boolean(!own.addresses.isEmpty()));
    return instance;
}

AdapterValue hostName() {
    QFile file(sysPath(QStringLiteral("/proc/sys/kernel/hostname")));
    if (!file.open(QIODevice::ReadOnly))
        return AdapterValue();
    // Up to 256 bytes; an empty or unreadable name gives a null SystemName.
    return textOrNull(QString::fromUtf8(file.read(256).trimmed()));
}
} // namespace

Result<QList<AdapterInstance>> LinuxAdapterInventory::instances(AdapterClass adapterClass) {
    // Failing to list the folder fails the whole call; an unreadable attribute only leaves its
    // field empty.
    Result<QList<Interface>> interfaces = readInterfaces();
    if (!interfaces)
        return interfaces.error();
    QList<AdapterInstance> result;
    // Every class other than Win32_NetworkAdapter takes the configuration path below.
    if (adapterClass == AdapterClass::Win32_NetworkAdapter) {
        const AdapterValue systemName = hostName();
        for (const Interface& nic : *interfaces)
            result.append(adapter(nic, systemName));
        return result;
    }
    // Addressing is read once and shared by all interfaces.
    const InterfaceAddressing addressing = InterfaceAddressing::read();
    for (const Interface& nic : *interfaces) {
        // Only adapters with a hardware address have a configuration, as the reader asks.
        if (!nic.macAddress.isEmpty())
            result.append(configuration(nic, addressing));
    }
    return result;
}

} // namespace kv::platform
