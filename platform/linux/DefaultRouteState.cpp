#include "platform/linux/DefaultRouteState.h"

#include "platform/SysPaths.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kv::platform::defaultroute {

namespace {

// Route flags of <linux/route.h>, as the tables print them in hexadecimal.
constexpr unsigned routeUp = 0x0001;
constexpr unsigned routeReject = 0x0200;
// Interface flags of <net/if.h> and the ARP type of a PPP link (<net/if_arp.h>).
constexpr unsigned interfaceUp = 0x1;
constexpr unsigned interfaceRunning = 0x40;
constexpr int arpTypePpp = 512;

struct Route {
    QString interface;
};

bool readLines(const QString& absolutePath, QList<QByteArray>& lines) {
    QFile file(sysPath(absolutePath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = file.readAll().split('\n');
    return true;
}

// Default routes of /proc/net/route: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...",
// one header line, addresses in hexadecimal.
void ipv4Defaults(const QList<QByteArray>& lines, QList<Route>& routes) {
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() < 8)
            continue;
        bool ok = false;
        const unsigned flags = fields.at(3).toUInt(&ok, 16);
        if (ok && fields.at(1).toUInt(nullptr, 16) == 0 && fields.at(7).toUInt(nullptr, 16) == 0 && (flags & routeUp) &&
            !(flags & routeReject))
            routes.append({QString::fromLatin1(fields.at(0))});
    }
}

// Default routes of /proc/net/ipv6_route: "dest plen src splen nexthop metric refcnt use flags iface",
// no header. The kernel lists an unreachable default route on lo, marked as a reject route.
void ipv6Defaults(const QList<QByteArray>& lines, QList<Route>& routes) {
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10)
            continue;
        bool ok = false;
        const unsigned flags = fields.at(8).toUInt(&ok, 16);
        if (ok && fields.at(0) == QByteArray(32, '0') && fields.at(1).toUInt(nullptr, 16) == 0 && (flags & routeUp) &&
            !(flags & routeReject))
            routes.append({QString::fromLatin1(fields.at(9))});
    }
}

QByteArray attribute(const QString& interface, const char* name) {
    QFile file(sysPath(u"/sys/class/net/"_s + interface + u'/' + QLatin1StringView(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

// Up as the kernel reports it. PPP and tunnel links have no carrier to report and say
// "unknown"; for them the interface's own flags tell whether it is up and running.
bool isUp(const QString& interface) {
    const QByteArray state = attribute(interface, "operstate");
    if (state == "up")
        return true;
    if (state != "unknown")
        return false;
    bool ok = false;
    const unsigned flags = attribute(interface, "flags").toUInt(&ok, 0);
    return ok && (flags & interfaceUp) && (flags & interfaceRunning);
}

} // namespace

std::optional<InternetState::Flags> query() {
    QList<QByteArray> ipv4;
    QList<QByteArray> ipv6;
    const bool haveIpv4 = readLines(u"/proc/net/route"_s, ipv4);
    const bool haveIpv6 = readLines(u"/proc/net/ipv6_route"_s, ipv6);
    if (!haveIpv4 && !haveIpv6)
        return std::nullopt;

    QList<Route> routes;
    ipv4Defaults(ipv4, routes);
    ipv6Defaults(ipv6, routes);

    InternetState::Flags flags;
    for (const Route& route : std::as_const(routes)) {
        if (route.interface == u"lo"_s)
            continue;
        flags |= InternetState::Configured;
        if (!isUp(route.interface))
            continue;
        flags |= attribute(route.interface, "type").toInt() == arpTypePpp ? InternetState::Modem : InternetState::Lan;
    }
    if (!(flags & (InternetState::Lan | InternetState::Modem)))
        flags |= InternetState::Offline;
    return flags;
}

} // namespace kv::platform::defaultroute
