#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::platform {

// The IP configuration of the machine's interfaces, by interface name: what the adapter
// inventory reports as an adapter's addresses, subnets, gateways and DHCP state.
class InterfaceAddressing final {
public:
    struct Addresses {
        QStringList addresses; // IPv4 first, then IPv6, as text
        QStringList subnets;   // one per address: an IPv4 mask, or an IPv6 prefix length
    };

    // Reads the addresses (getifaddrs), the default gateways (the kernel's route tables
    // below the system root) and which interfaces hold a leased IPv4 address.
    static InterfaceAddressing read();

    Addresses addresses(const QString& interfaceName) const { return m_addresses.value(interfaceName); }
    QStringList gateways(const QString& interfaceName) const { return m_gateways.value(interfaceName); }
    // An address with a limited lifetime is one a DHCP client obtained; static ones are
    // valid forever.
    bool hasLease(const QString& interfaceName) const { return m_leased.contains(interfaceName); }

    // The default gateways in the text of /proc/net/route and /proc/net/ipv6_route.
    static QHash<QString, QStringList> parseGateways(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes);

private:
    QHash<QString, Addresses> m_addresses;
    QHash<QString, QStringList> m_gateways;
    QSet<QString> m_leased;
};

} // namespace kv::platform
