/*
 * Builds a throwaway system root in a temporary folder and points KV_SYSROOT at it for the
 * object's lifetime, so the Linux backends read sysfs and /proc files written by the test instead
 * of the machine's. Every writer maps an absolute path such as "/sys/class/net/eth0/flags" under
 * that folder through path(), creating parent folders first. netInterface composes one interface's
 * folder from these writes, while procNetDev and procNetDevLines replace /proc/net/dev as a whole.
 * Failed opens, removals and links are reported with QVERIFY, which returns from the helper and
 * marks the running test as failed.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace kv::test {

// A private system root (KV_SYSROOT) for the Linux backends, removed with the object.
class SysRootFixture {
public:
    SysRootFixture() { qputenv("KV_SYSROOT", m_dir.path().toUtf8()); }
    // The variable is removed outright, so it is absent afterwards even if it was set before the
    // fixture.
    ~SysRootFixture() { qunsetenv("KV_SYSROOT"); }
    SysRootFixture(const SysRootFixture&) = delete;
    SysRootFixture& operator=(const SysRootFixture&) = delete;

    // Plain concatenation, so the argument must start with '/': "/proc/net/dev" becomes
    // "<temporary folder>/proc/net/dev".
    QString path(const QString& absolute) const { return m_dir.path() + absolute; }

    void write(const QString& absolute, const QByteArray& content) {
        const QString full = path(absolute);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    void mkdir(const QString& absolute) { QDir().mkpath(path(absolute)); }
    void removeDir(const QString& absolute) { QVERIFY(QDir(path(absolute)).removeRecursively()); }
    void symlink(const QString& target, const QString& absoluteLink) {
        QDir().mkpath(QFileInfo(path(absoluteLink)).path());
        QVERIFY(QFile::link(target, path(absoluteLink)));
    }

    // One interface's sysfs folder; a null speed or carrier leaves that file out.
    void netInterface(const QString& name, int index, int arpType, const QByteArray& flags, const QByteArray& operstate,
                      const QByteArray& address, const QByteArray& speed = QByteArray(),
                      const QByteArray& carrier = "1\n") {
        const QString dir = QStringLiteral("/sys/class/net/") + name + QLatin1Char('/');
        write(dir + QStringLiteral("ifindex"), QByteArray::number(index) + '\n');
        write(dir + QStringLiteral("type"), QByteArray::number(arpType) + '\n');
        write(dir + QStringLiteral("flags"), flags + '\n');
        write(dir + QStringLiteral("operstate"), operstate + '\n');
        // The carrier text is written as given, with no newline added; its default already ends in
        // one.
        if (!carrier.isNull())
            write(dir + QStringLiteral("carrier"), carrier);
        if (!speed.isNull())
            write(dir + QStringLiteral("speed"), speed + '\n');
        // The length is counted from colon-separated text: "aa:bb:cc:dd:ee:ff" has 17 characters,
        // and (17 + 1) / 3 = 6 bytes; an empty address gives 0.
        write(dir + QStringLiteral("addr_len"),
              QByteArray::number(address.isEmpty() ? 0 : (address.size() + 1) / 3) + '\n');
        write(dir + QStringLiteral("address"), address + '\n');
    }
    void procNetDev(const QStringList& names) {
        QByteArray text = "Inter-|   Receive |  Transmit\n face |bytes packets|bytes packets\n";
        for (const QString& name : names)
            text += name.toUtf8() + ": 100 1 0 0 0 0 0 0 200 2 0 0 0 0 0 0\n";
        write(QStringLiteral("/proc/net/dev"), text);
    }
    // The counter table with the kernel's full header over these lines (devLine's).
    void procNetDevLines(const QByteArray& lines) {
        write(QStringLiteral("/proc/net/dev"),
              "Inter-|   Receive                                                |  Transmit\n"
              " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo "
              "colls carrier compressed\n" +
                  lines);
    }
    // in lands in the first counter column and out in the ninth, the received and transmitted byte
    // columns under the header that procNetDevLines writes.
    static QByteArray devLine(const char* name, quint64 in, quint64 out) {
        return QByteArray(name) + ": " + QByteArray::number(in) + " 10 0 0 0 0 0 0 " + QByteArray::number(out) +
               " 12 0 0 0 0 0 0\n";
    }

private:
    QTemporaryDir m_dir;
};

} // namespace kv::test
