/*
 * Builds two network namespaces named after this process and joins them with a veth pair. Before
 * that, it deletes any namespaces whose process is gone. Every step is one run of ip through ip().
 * The namespaces are made in the order a, then b, and setUp() runs only when both exist. m_madeA
 * and m_madeB record which namespaces the destructor must delete, while m_made holds only when
 * every step succeeded.
 */
#include "tests/support/netns/VethPair.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace kv::test {

namespace {
// The documentation range (RFC 5737): it exists only inside the namespaces made here.
const QString nearAddress = QStringLiteral("192.0.2.5");
// Fixed in advance, so that setUp() can write permanent neighbour entries naming each end before
// the links are up.
const QString nearMac = QStringLiteral("02:00:5e:00:53:1a");
const QString farMac = QStringLiteral("02:00:5e:00:53:1b");
const QString farInterface = QStringLiteral("kvsb");
// Must stay the start of the pattern the constructor uses to match leftover namespaces.
const QString prefix = QStringLiteral("kvstore-");
} // namespace

// A run that lasts past 15 s is killed and counts as failed. Output is handed back before the exit
// check, so a caller gets it on failure too. A failure logs the command line and ip's error
// output.
bool VethPair::ip(const QStringList& args, QByteArray* output) {
    QProcess ip;
    ip.start(QStringLiteral("ip"), args);
    if (!ip.waitForFinished(15000)) {
        ip.kill();
        ip.waitForFinished(2000);
        return false;
    }
    if (output != nullptr)
        *output = ip.readAllStandardOutput();
    if (ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0) {
        qWarning("ip %s: %s", qPrintable(args.join(QLatin1Char(' '))), ip.readAllStandardError().constData());
        return false;
    }
    return true;
}

VethPair::VethPair() {
    QByteArray list;
    if (ip({QStringLiteral("netns"), QStringLiteral("list")}, &list)) {
        // From "kvstore-4711-a" the pattern takes 4711, and when /proc/4711 is gone the namespace
        // is deleted. A pid the system has given to a new process keeps its namespaces.
        static const QRegularExpression stale(QStringLiteral("^kvstore-(\\d+)-[ab]\\b"));
        for (const QByteArray& line : list.split('\n')) {
            const QRegularExpressionMatch match = stale.match(QString::fromUtf8(line));
            if (match.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + match.captured(1)))
                ip({QStringLiteral("netns"), QStringLiteral("del"), match.captured(0)});
        }
    }
    // The pid in each name keeps test processes that run at the same time out of each other's
    // namespaces.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    m_a = prefix + pid + QStringLiteral("-a");
    m_b = prefix + pid + QStringLiteral("-b");
    m_madeA = ip({QStringLiteral("netns"), QStringLiteral("add"), m_a});
    m_madeB = m_madeA && ip({QStringLiteral("netns"), QStringLiteral("add"), m_b});
    m_made = m_madeB && setUp();
}

VethPair::~VethPair() {
    if (m_madeA)
        ip({QStringLiteral("netns"), QStringLiteral("del"), m_a});
    if (m_madeB)
        ip({QStringLiteral("netns"), QStringLiteral("del"), m_b});
}

bool VethPair::setUp() {
    // The test in the script skips kernels without IPv6. Setting default as well as all makes the
    // veth ends, which are created after this, start without IPv6. That is why this runs before
    // the link is added.
    const QString quiet =
        QStringLiteral("[ ! -d /proc/sys/net/ipv6 ] || { echo 1 > /proc/sys/net/ipv6/conf/all/disable_ipv6 "
                       "&& echo 1 > /proc/sys/net/ipv6/conf/default/disable_ipv6; }");
    for (const QString& ns : {m_a, m_b}) {
        if (!ip({QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("sh"), QStringLiteral("-c"),
                 quiet}))
            return false;
    }
    const QString near = countedInterface();
    // Each end is made directly in its namespace with its fixed MAC. It is then given its address
    // in a /30 that holds just the two ends and a permanent entry for its peer, and it is brought
    // up last. The && chain stops at the first failing step.
    return ip({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("name"), near, QStringLiteral("netns"),
               m_a, QStringLiteral("address"), nearMac, QStringLiteral("type"), QStringLiteral("veth"),
               QStringLiteral("peer"), QStringLiteral("name"), farInterface, QStringLiteral("netns"), m_b,
               QStringLiteral("address"), farMac}) &&
           ip({QStringLiteral("-n"), m_a, QStringLiteral("addr"), QStringLiteral("add"),
               nearAddress + QStringLiteral("/30"), QStringLiteral("dev"), near}) &&
           ip({QStringLiteral("-n"), m_b, QStringLiteral("addr"), QStringLiteral("add"),
               farAddress() + QStringLiteral("/30"), QStringLiteral("dev"), farInterface}) &&
           ip({QStringLiteral("-n"), m_a, QStringLiteral("neigh"), QStringLiteral("replace"), farAddress(),
               QStringLiteral("lladdr"), farMac, QStringLiteral("dev"), near, QStringLiteral("nud"),
               QStringLiteral("permanent")}) &&
           ip({QStringLiteral("-n"), m_b, QStringLiteral("neigh"), QStringLiteral("replace"), nearAddress,
               QStringLiteral("lladdr"), nearMac, QStringLiteral("dev"), farInterface, QStringLiteral("nud"),
               QStringLiteral("permanent")}) &&
           ip({QStringLiteral("-n"), m_a, QStringLiteral("link"), QStringLiteral("set"), near, QStringLiteral("up")}) &&
           ip({QStringLiteral("-n"), m_b, QStringLiteral("link"), QStringLiteral("set"), farInterface,
               QStringLiteral("up")});
}

// For {"prog"} it gives {"netns", "exec", m_a, "prog"}, which are arguments for the ip program.
QStringList VethPair::inCounting(const QStringList& command) const {
    return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), m_a} + command;
}

} // namespace kv::test
