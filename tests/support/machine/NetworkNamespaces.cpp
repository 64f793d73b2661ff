/*
 * Sets up network namespaces with iproute2 for tests, and runIp() runs each ip command under a
 * time limit. NamespacePair makes two namespaces named after this process, and joinQuietly() links
 * them with a veth pair. runCaseInOwnNetwork() reruns one test case inside namespace a, marked by
 * the variable that insideOwnNetwork() checks. NamespacedProgram keeps a program running in a
 * namespace and talks to it line by line. kernelIndex() and kernelOctets() read ip's JSON output.
 */
#include "tests/support/machine/NetworkNamespaces.h"

#include "tests/support/machine/PrivateMachine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <unistd.h>

namespace kv::test {

QString whyNoNamespaces() {
    if (::geteuid() != 0)
        return QStringLiteral("needs root to make network namespaces");
    if (!haveTool("ip"))
        return QStringLiteral("needs iproute2 (ip)");
    return {};
}

bool runIp(const QStringList& args, QByteArray* output) {
    QProcess ip;
    ip.start(QStringLiteral("ip"), args);
    // A hung ip is killed after 15 s and reaped, so it never outlives the call; its output then
    // goes unread.
    if (!ip.waitForFinished(15000)) {
        ip.kill();
        ip.waitForFinished(2000);
        return false;
    }
    if (output != nullptr)
        *output = ip.readAllStandardOutput();
    if (ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0) {
        qWarning("ip %s: %s", qPrintable(args.join(u' ')), ip.readAllStandardError().constData());
        return false;
    }
    return true;
}

QStringList inNamespace(const QString& ns, const QStringList& command) {
    return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), ns} + command;
}

NamespacePair::NamespacePair() {
    QByteArray list;
    if (runIp({QStringLiteral("netns"), QStringLiteral("list")}, &list)) {
        // Names are kvtst-<pid>-a or -b. A pair whose pid has no /proc entry is deleted, for
        // example kvtst-4242-a when /proc/4242 does not exist.
        static const QRegularExpression stale(QStringLiteral("^kvtst-(\\d+)-[ab]\\b"));
        for (const QByteArray& line : list.split('\n')) {
            const auto match = stale.match(QString::fromUtf8(line));
            if (match.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + match.captured(1)))
                runIp({QStringLiteral("netns"), QStringLiteral("del"), match.captured(0)});
        }
    }
    const QString prefix = QStringLiteral("kvtst-") + QString::number(QCoreApplication::applicationPid());
    m_a = prefix + QStringLiteral("-a");
    m_b = prefix + QStringLiteral("-b");
    m_madeA = runIp({QStringLiteral("netns"), QStringLiteral("add"), m_a});
    // b is tried only once a exists. If b then fails, made() is false but m_madeA is true, so the
    // destructor still deletes a.
    m_madeB = m_madeA && runIp({QStringLiteral("netns"), QStringLiteral("add"), m_b});
}

NamespacePair::~NamespacePair() {
    if (m_madeA)
        runIp({QStringLiteral("netns"), QStringLiteral("del"), m_a});
    if (m_madeB)
        runIp({QStringLiteral("netns"), QStringLiteral("del"), m_b});
}

bool NamespacePair::joinQuietly(const End& inA, const End& inB) const {
    // Does nothing on hosts without IPv6. Otherwise it turns IPv6 off for all interfaces and for
    // ones made later, which covers the veth ends created next.
    const QString noIpv6 =
        QStringLiteral("[ ! -d /proc/sys/net/ipv6 ] || { echo 1 > /proc/sys/net/ipv6/conf/all/disable_ipv6 && "
                       "echo 1 > /proc/sys/net/ipv6/conf/default/disable_ipv6; }");
    for (const QString& ns : {m_a, m_b}) {
        if (!runIp(inNamespace(ns, {QStringLiteral("sh"), QStringLiteral("-c"), noIpv6})))
            return false;
    }
    // One command makes both ends in their namespaces with fixed MACs, so the permanent neighbour
    // entries below can name them.
    if (!runIp({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("name"), inA.name,
                QStringLiteral("netns"), m_a, QStringLiteral("address"), inA.mac, QStringLiteral("type"),
                QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), inB.name,
                QStringLiteral("netns"), m_b, QStringLiteral("address"), inB.mac}))
        return false;
    const struct {
        const QString& ns;
        const End& self;
        const End& peer;
    } sides[] = {{m_a, inA, inB}, {m_b, inB, inA}};
    for (const auto& side : sides) {
        if (!runIp({QStringLiteral("-n"), side.ns, QStringLiteral("addr"), QStringLiteral("add"),
                    side.self.address + QStringLiteral("/30"), QStringLiteral("dev"), side.self.name}) ||
            !runIp({QStringLiteral("-n"), side.ns, QStringLiteral("link"), QStringLiteral("set"), side.self.name,
                    QStringLiteral("up")}) ||
            !runIp({QStringLiteral("-n"), side.ns, QStringLiteral("neigh"), QStringLiteral("replace"),
                    side.peer.address, QStringLiteral("lladdr"), side.peer.mac, QStringLiteral("dev"), side.self.name,
                    QStringLiteral("nud"), QStringLiteral("permanent")}))
            return false;
    }
    return true;
}

const NamespacePair::End& NamespacePair::countedEnd() {
    static const End end{QStringLiteral("kvva"), QStringLiteral("192.0.2.1"), QStringLiteral("02:00:5e:00:53:0a")};
    return end;
}

const NamespacePair::End& NamespacePair::farEnd() {
    static const End end{QStringLiteral("kvvb"), QStringLiteral("192.0.2.2"), QStringLiteral("02:00:5e:00:53:0b")};
    return end;
}

namespace {
const char* const insideVariable = "KV_TEST_OWN_NETWORK";

// What `ip -j link show` says of one interface; empty when there is no such interface.
QJsonObject linkShown(const QString& ns, const QString& name, bool statistics) {
    QStringList args{QStringLiteral("-n"),  ns,  QStringLiteral("-j"), QStringLiteral("link"), QStringLiteral("show"),
                     QStringLiteral("dev"), name};
    if (statistics)
        args.insert(2, QStringLiteral("-s"));
    QByteArray json;
    if (!runIp(args, &json))
        return {};
    // ip -j prints a JSON array with one object per interface; a failed call or an empty answer
    // gives an empty object.
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}
} // namespace

int kernelIndex(const QString& ns, const QString& name) {
    return linkShown(ns, name, false).value(QStringLiteral("ifindex")).toInt();
}

bool kernelOctets(const QString& ns, const QString& name, Octets* octets) {
    const QJsonObject stats = linkShown(ns, name, true).value(QStringLiteral("stats64")).toObject();
    // toInteger(-1) turns a missing figure into the largest quint64 rather than 0. The result
    // still reports true whenever stats64 is present.
    octets->rx = quint64(stats.value(QStringLiteral("rx")).toObject().value(QStringLiteral("bytes")).toInteger(-1));
    octets->tx = quint64(stats.value(QStringLiteral("tx")).toObject().value(QStringLiteral("bytes")).toInteger(-1));
    return !stats.isEmpty();
}

bool runCaseInOwnNetwork(const QString& testCase, QByteArray* output) {
    NamespacePair pair;
    if (!pair.made() || !pair.joinQuietly(NamespacePair::countedEnd(), NamespacePair::farEnd())) {
        *output = "the namespaces and their link could not be made";
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rerun gets this environment without KV_SYSROOT, plus the marker variable, so it takes
    // the inside branch of KV_RUN_CASE_IN_OWN_NETWORK.
    environment.remove(QStringLiteral("KV_SYSROOT"));
    environment.insert(QLatin1String(insideVariable), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("ip"), inNamespace(pair.a(), {QCoreApplication::applicationFilePath(), testCase}));
    // The whole case gets two minutes. On time-out it is killed, and what it wrote so far still
    // goes into output.
    const bool ended = run.waitForFinished(120000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    *output = run.readAll();
    // A skip in there would count as passed out here, where nobody sees it.
    const bool skipped = output->startsWith("SKIP   :") || output->contains("\nSKIP   :");
    return ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 && !skipped;
}

bool insideOwnNetwork() {
    return qEnvironmentVariableIsSet(insideVariable);
}

NamespacedProgram::NamespacedProgram(const QString& ns, const QString& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KV_SYSROOT"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral("ip"), inNamespace(ns, QStringList{program} + arguments));
    m_started = m_process.waitForStarted(10000);
}

NamespacedProgram::~NamespacedProgram() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // "quit" and a closed input let the program end by itself; it is killed after 5 s if not.
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void NamespacedProgram::tell(const QString& line) {
    m_process.write(line.toUtf8() + '\n');
    // Waits up to 1 s so the line has left before the caller goes on to read an answer.
    m_process.waitForBytesWritten(1000);
}

QStringList NamespacedProgram::readLine(int waitMs) {
    // Never returns a partial line. It waits up to waitMs each round until a whole line is
    // buffered, and a zero wait returns at once when nothing more is there.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(waitMs))
            return {};
    }
    // Split on single spaces after trimming, so "c 100 5 7" gives four words.
    return QString::fromUtf8(m_process.readLine()).trimmed().split(u' ');
}

QStringList NamespacedProgram::ask(const QString& command) {
    tell(command);
    return readLine(20000);
}

} // namespace kv::test
