#include "updater_app/core/install/NewFileMode.h"

#include <QFile>

namespace kv::updater {

QFileDevice::Permissions permissionsOfMode(unsigned mode) {
    // Qt's flags hold the owner's bits at 12, the group's at 4 and the others' at 0.
    const unsigned owner = (mode >> 6) & 07;
    const unsigned group = (mode >> 3) & 07;
    const unsigned other = mode & 07;
    return QFileDevice::Permissions::fromInt((owner << 12) | (group << 4) | other);
}

QFileDevice::Permissions newFileMode(const QString& path) {
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(4);
    const bool program = head.startsWith("\x7f"
                                         "ELF") ||
                         head.startsWith("#!");
    return permissionsOfMode(program ? 0755 : 0644);
}

} // namespace kv::updater
