#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::test {

// Two network namespaces of their own, joined by a veth pair on a quiet link: no IPv6
// (no router or neighbour solicitations) and fixed neighbours (no ARP), so that only what a
// test sends crosses it, and the kernel counts every byte of it on both ends. Removed with
// the object; those that a killed earlier run left behind are removed first. Needs root
// and iproute2 (ip).
class VethPair final {
    Q_DISABLE_COPY_MOVE(VethPair)

public:
    VethPair();
    ~VethPair();

    bool made() const { return m_made; }

    // The first namespace, where the counter runs, its interface and its address; the far
    // end's address.
    const QString& counting() const { return m_a; }
    static QString countedInterface() { return QStringLiteral("kvsa"); }
    static QString farAddress() { return QStringLiteral("192.0.2.6"); }

    // A command run inside the first namespace, with its own view of /sys.
    QStringList inCounting(const QStringList& command) const;

    // Runs ip with these arguments; its output when asked for. False when it fails or hangs.
    static bool ip(const QStringList& args, QByteArray* output = nullptr);

private:
    bool setUp();

    QString m_a;
    QString m_b;
    bool m_madeA = false;
    bool m_madeB = false;
    bool m_made = false;
};

} // namespace kv::test
