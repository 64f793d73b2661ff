#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

namespace kv::test {

// Whether this computer counts as online for the updater, which asks no NetworkManager here:
// a default route exists.
inline bool hasDefaultRoute() {
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = routes.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 2 && fields.at(1) == "00000000")
            return true;
    }
    return false;
}

} // namespace kv::test
