#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>

namespace kv::test {

// The name of this machine's network interface with the given index, read from the kernel's
// own /sys (not a test's system root); empty when there is none.
inline QString interfaceNameOf(std::uint32_t index) {
    const QDir net(QStringLiteral("/sys/class/net"));
    for (const QString& name : net.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(net.filePath(name + QStringLiteral("/ifindex")));
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toUInt() == index)
            return name;
    }
    return QString();
}

} // namespace kv::test
