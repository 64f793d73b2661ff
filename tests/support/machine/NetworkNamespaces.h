#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

// Runs iproute2's ip; false, with a warning, when it fails or takes too long.
bool runIp(const QStringList& args, QByteArray* output = nullptr);

// Two network namespaces named after this process, removed again however the test ends.
// Ones left behind by an earlier run that was killed are removed first. Making them needs
// root and iproute2.
class NamespacePair final {
    Q_DISABLE_COPY_MOVE(NamespacePair)

public:
    NamespacePair();
    ~NamespacePair();

    bool made() const { return m_madeA && m_madeB; }

    // A veth pair between the two, up, nameA with addressA (a /30 of the documentation
    // range) in a and nameB with addressB in b, and quiet: no IPv6 (no router or neighbour
    // solicitations) and fixed neighbours (no ARP), so only what a test sends crosses it.
    struct End {
        QString name;
        QString address;
        QString mac;
    };
    bool joinQuietly(const End& inA, const End& inB) const;

    QString a;
    QString b;

private:
    bool m_madeA = false;
    bool m_madeB = false;
};

// The kernel's own figures for an interface, as `ip -s link` reports them.
struct Octets {
    quint64 rx = 0;
    quint64 tx = 0;
};
bool kernelOctets(const QString& ns, const QString& name, Octets* octets);

// A program started inside a namespace and asked one line at a time over its standard input
// (the counter's namespace probe); told "quit" when the test is done with it.
class NamespacedProgram final {
    Q_DISABLE_COPY_MOVE(NamespacedProgram)

public:
    NamespacedProgram(const QString& ns, const QString& program);
    ~NamespacedProgram();

    bool started() const { return m_started; }
    // The answer as words; empty when none came in time.
    QStringList ask(const QString& command);

private:
    QProcess m_process;
    bool m_started = false;
};

} // namespace kv::test
