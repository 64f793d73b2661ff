#include "platform/linux/LinuxKnownFolders.h"

#include "platform/SysPaths.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace kv::platform {

QString LinuxKnownFolders::commonAppData() const {
    return sysPath(QStringLiteral("/var/lib"));
}
QString LinuxKnownFolders::userAppData() const {
    return xdgDataHome();
}
QString LinuxKnownFolders::temp() const {
    return tempDir();
}
QString LinuxKnownFolders::windows() const {
    return sysPath(QStringLiteral("/usr/local/share"));
}
QString LinuxKnownFolders::system() const {
    return sysPath(QStringLiteral("/usr/local/lib"));
}
QString LinuxKnownFolders::fonts() const {
    return xdgDataHome() + QStringLiteral("/fonts");
}

QString LinuxKnownFolders::programPath() const {
    // The kernel's link names the executable with every symbolic link resolved, so a
    // program started through a link in the PATH still finds the files beside it.
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    return QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
}

QString LinuxKnownFolders::programDir() const {
    const QString path = programPath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace kv::platform
