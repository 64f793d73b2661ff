#include "tests/support/machine/NetworkNamespaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace kv::test {

bool runIp(const QStringList& args, QByteArray* output) {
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
        qWarning("ip %s: %s", qPrintable(args.join(u' ')), ip.readAllStandardError().constData());
        return false;
    }
    return true;
}

NamespacePair::NamespacePair() {
    QByteArray list;
    if (runIp({QStringLiteral("netns"), QStringLiteral("list")}, &list)) {
        static const QRegularExpression stale(QStringLiteral("^kvtst-(\\d+)-[ab]\\b"));
        for (const QByteArray& line : list.split('\n')) {
            const auto match = stale.match(QString::fromUtf8(line));
            if (match.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + match.captured(1)))
                runIp({QStringLiteral("netns"), QStringLiteral("del"), match.captured(0)});
        }
    }
    const QString prefix = QStringLiteral("kvtst-") + QString::number(QCoreApplication::applicationPid());
    a = prefix + QStringLiteral("-a");
    b = prefix + QStringLiteral("-b");
    m_madeA = runIp({QStringLiteral("netns"), QStringLiteral("add"), a});
    m_madeB = m_madeA && runIp({QStringLiteral("netns"), QStringLiteral("add"), b});
}

NamespacePair::~NamespacePair() {
    if (m_madeA)
        runIp({QStringLiteral("netns"), QStringLiteral("del"), a});
    if (m_madeB)
        runIp({QStringLiteral("netns"), QStringLiteral("del"), b});
}

bool NamespacePair::joinQuietly(const End& inA, const End& inB) const {
    const QString noIpv6 =
        QStringLiteral("[ ! -d /proc/sys/net/ipv6 ] || { echo 1 > /proc/sys/net/ipv6/conf/all/disable_ipv6 && "
                       "echo 1 > /proc/sys/net/ipv6/conf/default/disable_ipv6; }");
    for (const QString& ns : {a, b}) {
        if (!runIp({QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("sh"), QStringLiteral("-c"),
                    noIpv6}))
            return false;
    }
    if (!runIp({QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("name"), inA.name,
                QStringLiteral("netns"), a, QStringLiteral("address"), inA.mac, QStringLiteral("type"),
                QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), inB.name,
                QStringLiteral("netns"), b, QStringLiteral("address"), inB.mac}))
        return false;
    const struct {
        const QString& ns;
        const End& self;
        const End& peer;
    } sides[] = {{a, inA, inB}, {b, inB, inA}};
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

bool kernelOctets(const QString& ns, const QString& name, Octets* octets) {
    QByteArray json;
    if (!runIp({QStringLiteral("-n"), ns, QStringLiteral("-s"), QStringLiteral("-j"), QStringLiteral("link"),
                QStringLiteral("show"), QStringLiteral("dev"), name},
               &json))
        return false;
    const QJsonObject stats =
        QJsonDocument::fromJson(json).array().at(0).toObject().value(QStringLiteral("stats64")).toObject();
    octets->rx = quint64(stats.value(QStringLiteral("rx")).toObject().value(QStringLiteral("bytes")).toInteger(-1));
    octets->tx = quint64(stats.value(QStringLiteral("tx")).toObject().value(QStringLiteral("bytes")).toInteger(-1));
    return !stats.isEmpty();
}

NamespacedProgram::NamespacedProgram(const QString& ns, const QString& program) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KV_SYSROOT"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns, program});
    m_started = m_process.waitForStarted(10000);
}

NamespacedProgram::~NamespacedProgram() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QStringList NamespacedProgram::ask(const QString& command) {
    m_process.write(command.toUtf8() + '\n');
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000))
            return {};
    }
    return QString::fromUtf8(m_process.readLine()).trimmed().split(u' ');
}

} // namespace kv::test
