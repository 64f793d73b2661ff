/*
 * Each step is driven through the `ip` tool by runIp. NamespacePair makes two namespaces and
 * removes them when it goes out of scope. A Probe runs the probe program inside one namespace and
 * talks to it one line at a time. The counter's `tick` answers, read by parseTick, are checked
 * against the kernel's byte totals, read by kernelOctets, taken before and after the UDP burst.
 * The probes are declared after the namespaces, so they quit before the namespaces are deleted.
 */
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// End to end on real interfaces: two network namespaces joined by a veth pair, the
// counter's engine reading the interface table inside one of them, and the kernel's own
// figures to compare with. Needs root and iproute2; skipped otherwise.

namespace {
// The documentation range (RFC 5737): it exists only inside the namespaces made here.
const QString addressA = u"192.0.2.1"_s;
const QString addressB = u"192.0.2.2"_s;
const QString macA = u"02:00:5e:00:53:0a"_s;
const QString macB = u"02:00:5e:00:53:0b"_s;
constexpr int udpPort = 9999;
constexpr int payload = 1000;
constexpr int datagrams = 50;
// Per datagram: 8 bytes of UDP header, 20 of IPv4 header and 14 of Ethernet header, so 50
// datagrams of 1000 bytes come to 50 × 1042 = 52100 octets on the wire.
constexpr int udpIpEthernetOverhead = 8 + 20 + 14;

// Waits up to 15 s and kills `ip` on timeout. Standard output is copied to the caller before the
// exit status is checked, so it is filled even when the call fails.
bool runIp(const QStringList& args, QByteArray* output = nullptr) {
    QProcess ip;
    ip.start(u"ip"_s, args);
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

// The second field of the `Uid:` line is the effective uid, so this asks whether the process acts
// as root, not who started it.
bool runningAsRoot() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            return ids.size() > 1 && ids.at(1) == "0";
        }
    }
    return false;
}

// Two namespaces named after this process, removed again however the test ends. Ones
// left behind by an earlier run that was killed are removed first.
class NamespacePair {
public:
    NamespacePair() {
        const QString prefix = u"kvtst-"_s;
        QByteArray list;
        if (runIp({u"netns"_s, u"list"_s}, &list)) {
            // For `kvtst-4242-a`, group 1 is `4242`. The namespace is deleted only when /proc/4242
            // is gone, so a run of another live process is left alone. `\b` stops the whole match,
            // passed to `netns del`, at the name.
            static const QRegularExpression stale(u"^kvtst-(\\d+)-[ab]\\b"_s);
            for (const QByteArray& line : list.split('\n')) {
                const auto match = stale.match(QString::fromUtf8(line));
                if (match.hasMatch() && !QFileInfo::exists(u"/proc/"_s + match.captured(1)))
                    runIp({u"netns"_s, u"del"_s, match.captured(0)});
            }
        }
        const QString pid = QString::number(QCoreApplication::applicationPid());
        a = prefix + pid + u"-a"_s;
        b = prefix + pid + u"-b"_s;
        m_madeA = runIp({u"netns"_s, u"add"_s, a});
        // `b` is attempted only after `a` succeeded, and the destructor deletes only the
        // namespaces that were made.
        m_madeB = m_madeA && runIp({u"netns"_s, u"add"_s, b});
    }
    ~NamespacePair() {
        if (m_madeA)
            runIp({u"netns"_s, u"del"_s, a});
        if (m_madeB)
            runIp({u"netns"_s, u"del"_s, b});
    }
    bool made() const { return m_madeA && m_madeB; }

    QString a;
    QString b;

private:
    bool m_madeA = false;
    bool m_madeB = false;
};

// The probe program inside a namespace, asked one line at a time.
class Probe {
public:
    explicit Probe(const QString& ns) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed so that a KV_SYSROOT in the test's own environment cannot send the probe to
        // other system files than the namespace's own.
        environment.remove(u"KV_SYSROOT"_s);
        m_process.setProcessEnvironment(environment);
        m_process.start(u"ip"_s, {u"netns"_s, u"exec"_s, ns, QStringLiteral(KV_NETNS_PROBE)});
        m_started = m_process.waitForStarted(10000);
    }
    // Asks the probe to quit, then closes its input so it also sees end of file. It is killed if
    // it is still running after 5 s.
    ~Probe() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    bool started() const { return m_started; }

    // The probe's answer as words; empty when it gave none in time.
    QStringList ask(const QString& command) {
        // Reads only whole lines. Each wait for more output may last 20 s, and a timeout yields an
        // empty list, which parseTick and the comparisons then reject.
        m_process.write(command.toUtf8() + '\n');
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                return {};
        }
        return QString::fromUtf8(m_process.readLine()).trimmed().split(u' ');
    }

private:
    QProcess m_process;
    bool m_started = false;
};

struct Octets {
    quint64 rx = 0;
    quint64 tx = 0;
};

// The kernel's figures for the interface, as `ip -s link` reports them.
bool kernelOctets(const QString& ns, const QString& name, Octets* octets) {
    QByteArray json;
    if (!runIp({u"-n"_s, ns, u"-s"_s, u"-j"_s, u"link"_s, u"show"_s, u"dev"_s, name}, &json))
        return false;
    // `ip -j` gives an array with one object per link. A missing byte field turns -1 into the
    // largest quint64, which cannot match any real difference. A missing `stats64` makes the call
    // return false.
    const QJsonObject stats = QJsonDocument::fromJson(json).array().at(0).toObject().value(u"stats64"_s).toObject();
    octets->rx = quint64(stats.value(u"rx"_s).toObject().value(u"bytes"_s).toInteger(-1));
    octets->tx = quint64(stats.value(u"tx"_s).toObject().value(u"bytes"_s).toInteger(-1));
    return !stats.isEmpty();
}

struct Tick {
    bool connected = false;
    quint64 in = 0;
    quint64 out = 0;
    quint64 inDelta = 0;
    quint64 outDelta = 0;
    quint64 stored = 0;
};

// Expects exactly `tick <connected> <in> <out> <inDelta> <outDelta> <stored>`; connected is true
// only for the word `1`.
bool parseTick(const QStringList& words, Tick* tick) {
    if (words.size() != 7 || words.first() != u"tick"_s)
        return false;
    tick->connected = words.at(1) == u"1"_s;
    tick->in = words.at(2).toULongLong();
    tick->out = words.at(3).toULongLong();
    tick->inDelta = words.at(4).toULongLong();
    tick->outDelta = words.at(5).toULongLong();
    tick->stored = words.at(6).toULongLong();
    return true;
}
} // namespace

class TestNetnsCounter final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A skip here skips every test of the class.
    void initTestCase() {
        if (!runningAsRoot())
            QSKIP("needs root to make network namespaces");
        if (QStandardPaths::findExecutable(u"ip"_s).isEmpty())
            QSKIP("needs iproute2 (ip)");
    }

    void vethCounterMatchesTheKernel() {
        NamespacePair ns;
        if (!ns.made())
            QSKIP("network namespaces cannot be made here");

        // A quiet link: no IPv6 (no router or neighbour solicitations), fixed neighbours
        // (no ARP), a listener on the far side (no ICMP errors). Only what is sent crosses it.
        for (const QString& n : {ns.a, ns.b}) {
            // On a kernel without IPv6 the test `[ ! -d ... ]` succeeds and nothing is written;
            // otherwise IPv6 is turned off for existing and new interfaces.
            QVERIFY(runIp({u"netns"_s, u"exec"_s, n, u"sh"_s, u"-c"_s,
                           u"[ ! -d /proc/sys/net/ipv6 ] || { echo 1 > /proc/sys/net/ipv6/conf/all/disable_ipv6 && "
                           "echo 1 > /proc/sys/net/ipv6/conf/default/disable_ipv6; }"_s}));
        }
        // Each end is created directly in its namespace, with the fixed addresses that the
        // neighbour entries below rely on.
        QVERIFY(runIp({u"link"_s, u"add"_s, u"name"_s, u"kvva"_s, u"netns"_s, ns.a, u"address"_s, macA, u"type"_s,
                       u"veth"_s, u"peer"_s, u"name"_s, u"kvvb"_s, u"netns"_s, ns.b, u"address"_s, macB}));
        QVERIFY(runIp({u"-n"_s, ns.a, u"addr"_s, u"add"_s, addressA + u"/30"_s, u"dev"_s, u"kvva"_s}));
        QVERIFY(runIp({u"-n"_s, ns.b, u"addr"_s, u"add"_s, addressB + u"/30"_s, u"dev"_s, u"kvvb"_s}));
        QVERIFY(runIp({u"-n"_s, ns.a, u"link"_s, u"set"_s, u"kvva"_s, u"up"_s}));
        QVERIFY(runIp({u"-n"_s, ns.b, u"link"_s, u"set"_s, u"kvvb"_s, u"up"_s}));
        // Permanent entries in both directions mean no ARP request or reply is ever sent over the
        // link.
        QVERIFY(runIp({u"-n"_s, ns.a, u"neigh"_s, u"replace"_s, addressB, u"lladdr"_s, macB, u"dev"_s, u"kvva"_s,
                       u"nud"_s, u"permanent"_s}));
        QVERIFY(runIp({u"-n"_s, ns.b, u"neigh"_s, u"replace"_s, addressA, u"lladdr"_s, macA, u"dev"_s, u"kvvb"_s,
                       u"nud"_s, u"permanent"_s}));

        auto receiver = std::make_unique<Probe>(ns.b);
        auto counter = std::make_unique<Probe>(ns.a);
        QVERIFY(receiver->started() && counter->started());
        QCOMPARE(receiver->ask(u"listen %1 %2"_s.arg(addressB).arg(udpPort)), (QStringList{u"listen"_s, u"1"_s}));
        const QStringList monitor = counter->ask(u"monitor kvva"_s);
        // Requires at least three words, and the second one must not be `0`.
        QVERIFY2(monitor.size() >= 3 && monitor.at(1) != u"0"_s, qPrintable(monitor.join(u' ')));

        // The first tick sees the interface: its counter starts here, and it is current.
        Tick first;
        QVERIFY(parseTick(counter->ask(u"tick"_s), &first));
        QVERIFY(first.connected);
        // The counter starts at this tick, so nothing sent is counted yet. The kernel snapshot is
        // taken right after it, so both count from the same moment.
        QCOMPARE(first.out, 0u);
        Octets before;
        QVERIFY(kernelOctets(ns.a, u"kvva"_s, &before));

        QCOMPARE(counter->ask(u"send %1 %2 %3 %4"_s.arg(addressB).arg(udpPort).arg(payload).arg(datagrams)),
                 (QStringList{u"sent"_s, QString::number(payload * datagrams)}));
        QCOMPARE(receiver->ask(u"wait %1"_s.arg(datagrams)),
                 (QStringList{u"received"_s, QString::number(datagrams), QString::number(payload * datagrams)}));

        Tick second;
        QVERIFY(parseTick(counter->ask(u"tick"_s), &second));
        Octets after;
        QVERIFY(kernelOctets(ns.a, u"kvva"_s, &after));

        QVERIFY(second.connected);
        // With a quiet link, the counter's totals since the first tick equal the kernel's
        // differences between the two snapshots.
        QCOMPARE(second.out, after.tx - before.tx);
        QCOMPARE(second.in, after.rx - before.rx);
        QCOMPARE(second.outDelta, second.out);
        const quint64 withHeaders = quint64(datagrams) * (payload + udpIpEthernetOverhead);
        qInfo("sent %d octets of payload; counted %llu out, %llu in; the kernel: %llu out, %llu in",
              payload * datagrams, second.out, second.in, after.tx - before.tx, after.rx - before.rx);
        // Payload plus headers sets the floor; up to 2048 octets more are allowed for any other
        // frames the kernel sends on its own.
        QVERIFY2(second.out >= withHeaders && second.out < withHeaders + 2048,
                 qPrintable(u"counted %1 octets out for %2 sent with headers"_s.arg(second.out).arg(withHeaders)));

        // The interface goes away: its block, with everything counted, is stored.
        QVERIFY(runIp({u"-n"_s, ns.a, u"link"_s, u"del"_s, u"kvva"_s}));
        Tick gone;
        QVERIFY(parseTick(counter->ask(u"tick"_s), &gone));
        QVERIFY(!gone.connected);
        // No traffic passes between the second tick and the deletion, so the stored block holds
        // exactly the totals of the second tick.
        QCOMPARE(gone.stored, second.in + second.out);
    }
};

QTEST_GUILESS_MAIN(TestNetnsCounter)
#include "tst_netns_counter.moc"
