#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

// Why this process cannot make network namespaces (it is not root, or iproute2 is missing);
// empty when it can.
QString whyNoNamespaces();

// Runs iproute2's ip; false, with a warning, when it fails or takes too long.
bool runIp(const QStringList& args, QByteArray* output = nullptr);

// ip's arguments that run a command inside a namespace, with its own view of /sys.
QStringList inNamespace(const QString& ns, const QStringList& command);

// Two network namespaces named after this process, so that tests can make theirs at the same
// time, removed again however the test ends. Ones left behind by an earlier run that was
// killed are removed first. Making them needs root and iproute2.
class NamespacePair final {
    Q_DISABLE_COPY_MOVE(NamespacePair)

public:
    NamespacePair();
    ~NamespacePair();

    bool made() const { return m_madeA && m_madeB; }
    const QString& a() const { return m_a; }
    const QString& b() const { return m_b; }

    // A veth pair between the two, up, inA in a and inB in b, and quiet: no IPv6 (no router or
    // neighbour solicitations) and fixed neighbours (no ARP), so only what a test sends
    // crosses it, and the kernel counts every byte of it on both ends.
    struct End {
        QString name;
        QString address; // in a /30 with the other end's
        QString mac;
    };
    bool joinQuietly(const End& inA, const End& inB) const;

    // The ends the tests join: the counted one in a, the far one in b. Their addresses lie in
    // the documentation range (RFC 5737): it exists only inside the namespaces made here.
    static const End& countedEnd();
    static const End& farEnd();

private:
    QString m_a;
    QString m_b;
    bool m_madeA = false;
    bool m_madeB = false;
};

// Runs one case of the calling test program again, inside the first namespace of a pair of
// its own joined quietly (countedEnd(), up, is its one interface besides a loopback that is
// down), so that a test of "this machine's" Ethernet interface finds the same interface
// wherever it runs, a host with only loopback too. There insideOwnNetwork() is true. True
// when the case passed there without skipping; `output` gets what it wrote, or what failed.
bool runCaseInOwnNetwork(const QString& testCase, QByteArray* output);
bool insideOwnNetwork();

} // namespace kv::test

// The first lines of such a case: outside its own network it skips where namespaces cannot be
// made, else runs itself again inside one and returns with that run's verdict. A macro, as
// QSKIP and QVERIFY are, because it returns from the test function.
#define KV_RUN_CASE_IN_OWN_NETWORK(testCase)                                                                           \
    do {                                                                                                               \
        if (!kv::test::insideOwnNetwork()) {                                                                           \
            if (const QString why = kv::test::whyNoNamespaces(); !why.isEmpty())                                       \
                QSKIP(qPrintable(why));                                                                                \
            QByteArray output;                                                                                         \
            QVERIFY2(kv::test::runCaseInOwnNetwork(QStringLiteral(testCase), &output), output.constData());            \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

namespace kv::test {

// The kernel's own figures for an interface, as `ip -s link` reports them.
struct Octets {
    quint64 rx = 0;
    quint64 tx = 0;
};
bool kernelOctets(const QString& ns, const QString& name, Octets* octets);
// The interface's index, as the kernel gives it; 0 when there is no such interface.
int kernelIndex(const QString& ns, const QString& name);

// A program started inside a namespace and driven one line at a time over its standard input
// (the counter's namespace probe, the traffic of NetnsTraffic); told "quit", and its input
// closed, when the test is done with it.
class NamespacedProgram final {
    Q_DISABLE_COPY_MOVE(NamespacedProgram)

public:
    NamespacedProgram(const QString& ns, const QString& program, const QStringList& arguments = {});
    ~NamespacedProgram();

    bool started() const { return m_started; }
    // One line to the program, not waiting for an answer.
    void tell(const QString& line);
    // The next line the program wrote, as words; empty when none came within waitMs.
    QStringList readLine(int waitMs);
    // A line to the program and its answer as words; empty when none came in time.
    QStringList ask(const QString& command);

private:
    QProcess m_process;
    bool m_started = false;
};

} // namespace kv::test
