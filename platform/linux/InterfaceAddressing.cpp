/*
 * Collects each interface's IP configuration from three sources: getifaddrs for addresses and
 * masks, the text route tables for default gateways, and a netlink address dump for which
 * interfaces hold an IPv4 address with a limited lifetime. read runs all three and stores the
 * results by interface name, the lease check mapping kernel indexes back to names. parseGateways
 * works on text alone, so it can be given route tables that do not come from the running system.
 */
#include "platform/linux/InterfaceAddressing.h"

#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"

#include <QFile>

#include <arpa/inet.h>
#include <array>
#include <bit>
#include <cstring>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kv::platform {

namespace {
QString addressText(int family, const void* address) {
    char text[INET6_ADDRSTRLEN] = {};
    // Returns empty text when the family or the address is not accepted.
    if (::inet_ntop(family, address, text, sizeof text) == nullptr)
        return QString();
    return QString::fromLatin1(text);
}

// Counts set bits rather than leading ones; a mask of ffff:ffff:ffff:ffff:: gives 64.
int prefixLength(const in6_addr& mask) {
    int bits = 0;
    for (const unsigned char byte : mask.s6_addr)
        bits += std::popcount(static_cast<unsigned int>(byte));
    return bits;
}

// Addresses with a label ("eth0:1") belong to the interface before the colon.
QString baseName(const char* name) {
    const QString full = QString::fromLocal8Bit(name);
    const qsizetype colon = full.indexOf(QLatin1Char(':'));
    return colon < 0 ? full : full.left(colon);
}

QByteArray readSmallFile(const QString& path) {
    QFile file(sysPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Reads at most 1 MiB; an unopenable file gives empty text, which parses to no gateways.
    return file.read(1024 * 1024);
}

// The interfaces (by index) that hold an IPv4 address with a limited valid lifetime.
QSet<unsigned int> leasedInterfaceIndexes() {
    QSet<unsigned int> leased;
    const UniqueFd netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (!netlink.valid())
        return leased;
    struct {
        nlmsghdr header;
        ifaddrmsg message;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETADDR;
    // NLM_F_DUMP asks for every IPv4 address; the reply can span several recv calls and ends with
    // an NLMSG_DONE message.
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.message.ifa_family = AF_INET;
    if (::send(netlink.get(), &request, sizeof request, 0) < 0)
        return leased;
    alignas(nlmsghdr) std::array<char, 16384> buffer{};
    bool done = false;
    while (!done) {
        const ssize_t got = ::recv(netlink.get(), buffer.data(), buffer.size(), 0);
        // A failed or closed receive ends the walk with whatever was found so far.
        if (got <= 0)
            break;
        std::size_t offset = 0;
        const auto length = static_cast<std::size_t>(got);
        while (offset + sizeof(nlmsghdr) <= length) {
            nlmsghdr header{};
            // Headers and payloads are copied out rather than cast, so no read relies on the
            // buffer's alignment, and each length is checked against the received bytes before
            // use.
            std::memcpy(&header, buffer.data() + offset, sizeof header);
            if (header.nlmsg_len < sizeof header || offset + header.nlmsg_len > length)
                break;
            if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            if (header.nlmsg_type == RTM_NEWADDR && header.nlmsg_len >= NLMSG_LENGTH(sizeof(ifaddrmsg))) {
                ifaddrmsg message{};
                std::memcpy(&message, buffer.data() + offset + NLMSG_HDRLEN, sizeof message);
                // Attributes begin after the address message, rounded up to netlink's alignment.
                std::size_t at = offset + NLMSG_LENGTH(sizeof(ifaddrmsg));
                at = offset + NLMSG_ALIGN(at - offset);
                const std::size_t end = offset + header.nlmsg_len;
                while (at + sizeof(rtattr) <= end) {
                    rtattr attribute{};
                    std::memcpy(&attribute, buffer.data() + at, sizeof attribute);
                    if (attribute.rta_len < sizeof attribute || at + attribute.rta_len > end)
                        break;
                    if (attribute.rta_type == IFA_CACHEINFO && attribute.rta_len >= RTA_LENGTH(sizeof(ifa_cacheinfo))) {
                        ifa_cacheinfo info{};
                        std::memcpy(&info, buffer.data() + at + RTA_LENGTH(0), sizeof info);
                        // All ones is the kernel's lifetime without end; any smaller value marks
                        // an expiring address.
                        if (info.ifa_valid != 0xFFFFFFFFu)
                            leased.insert(message.ifa_index);
                    }
                    at += RTA_ALIGN(attribute.rta_len);
                }
            }
            // Messages are padded to the alignment, so the next one starts at the aligned length.
            offset += NLMSG_ALIGN(header.nlmsg_len);
        }
    }
    return leased;
}
} // namespace

QHash<QString, QStringList> InterfaceAddressing::parseGateways(const QByteArray& ipv4Routes,
                                                               const QByteArray& ipv6Routes) {
    QHash<QString, QStringList> gateways;
    // "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", numbers in hex, the
    // addresses as the 32-bit word holds them in memory.
    for (const QByteArray& line : ipv4Routes.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8)
            continue;
        bool ok[4] = {};
        const quint32 destination = fields.at(1).toUInt(&ok[0], 16);
        const quint32 gateway = fields.at(2).toUInt(&ok[1], 16);
        const quint32 flags = fields.at(3).toUInt(&ok[2], 16);
        const quint32 mask = fields.at(7).toUInt(&ok[3], 16);
        constexpr quint32 routeUsesGateway = 0x2;
        // Only the default route counts: destination 0 and mask 0 with the gateway flag set. The
        // header line fails the hex parse and is skipped.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || destination != 0 || mask != 0 || (flags & routeUsesGateway) == 0)
            continue;
        in_addr address{};
        // The file prints the address word in host order, so copying its bytes back gives network
        // order; on a little-endian machine "0101A8C0" becomes 192.168.1.1.
        std::memcpy(&address, &gateway, sizeof address);
        const QString text = addressText(AF_INET, &address);
        const QString name = QString::fromLocal8Bit(fields.at(0));
        if (!text.isEmpty() && !gateways[name].contains(text))
            gateways[name].append(text);
    }
    // "destination prefix source prefix next-hop metric refcount use flags device", the
    // addresses as 32 hex digits.
    for (const QByteArray& line : ipv6Routes.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10 || fields.at(0).size() != 32 || fields.at(4).size() != 32)
            continue;
        const QByteArray nextHop = QByteArray::fromHex(fields.at(4));
        // The default IPv6 route has an all-zero destination with prefix length 00; an all-zero
        // next hop means no gateway, and a size other than 16 means the digits were not all hex.
        if (fields.at(0) != QByteArray(32, '0') || fields.at(1) != "00" || nextHop == QByteArray(16, '\0') ||
            nextHop.size() != 16)
            continue;
        in6_addr address{};
        std::memcpy(&address, nextHop.constData(), sizeof address);
        const QString text = addressText(AF_INET6, &address);
        const QString name = QString::fromLocal8Bit(fields.at(9));
        // The same gateway listed twice for an interface is kept once.
        if (!text.isEmpty() && !gateways[name].contains(text))
            gateways[name].append(text);
    }
    return gateways;
}

InterfaceAddressing InterfaceAddressing::read() {
    InterfaceAddressing result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        // IPv6 entries are held apart and appended after the loop, so each interface lists its
        // IPv4 addresses first.
        QHash<QString, Addresses> ipv6;
        for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr)
                continue;
            const QString name = baseName(entry->ifa_name);
            if (entry->ifa_addr->sa_family == AF_INET) {
                sockaddr_in address{};
                std::memcpy(&address, entry->ifa_addr, sizeof address);
                sockaddr_in mask{};
                if (entry->ifa_netmask != nullptr)
                    std::memcpy(&mask, entry->ifa_netmask, sizeof mask);
                Addresses& own = result.m_addresses[name];
                own.addresses.append(addressText(AF_INET, &address.sin_addr));
                own.subnets.append(addressText(AF_INET, &mask.sin_addr));
            } else if (entry->ifa_addr->sa_family == AF_INET6) {
                sockaddr_in6 address{};
                std::memcpy(&address, entry->ifa_addr, sizeof address);
                sockaddr_in6 mask{};
                if (entry->ifa_netmask != nullptr)
                    std::memcpy(&mask, entry->ifa_netmask, sizeof mask);
                Addresses& own = ipv6[name];
                own.addresses.append(addressText(AF_INET6, &address.sin6_addr));
                own.subnets.append(QString::number(prefixLength(mask.sin6_addr)));
            }
        }
        ::freeifaddrs(list);
        for (auto it = ipv6.cbegin(); it != ipv6.cend(); ++it) {
            Addresses& own = result.m_addresses[it.key()];
            own.addresses += it->addresses;
            own.subnets += it->subnets;
        }
    }
    // Gateways and leases are read even when getifaddrs fails.
    result.m_gateways = parseGateways(readSmallFile(QStringLiteral("/proc/net/route")),
                                      readSmallFile(QStringLiteral("/proc/net/ipv6_route")));
    for (const unsigned int index : leasedInterfaceIndexes()) {
        char name[IF_NAMESIZE] = {};
        // An interface removed since the dump has no name and is skipped.
        if (::if_indextoname(index, name) != nullptr)
            result.m_leased.insert(QString::fromLocal8Bit(name));
    }
    return result;
}

} // namespace kv::platform
