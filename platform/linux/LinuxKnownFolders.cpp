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
// The Windows and system folders are the updater's own, never /usr/local/share or
// /usr/local/lib themselves: systemd runs files below the latter (generators, units) and the
// loader searches it before /usr/lib, so a module installed there would run as root. Nothing on
// the system reads or runs these two by itself; the installation makes them, 0755 root.
QString LinuxKnownFolders::windows() const {
    return sysPath(QStringLiteral("/usr/local/share/kvupdate/windows"));
}
QString LinuxKnownFolders::system() const {
    return sysPath(QStringLiteral("/usr/local/lib/kvupdate/system"));
}
// The machine's fonts folder, which fontconfig reads for every user: the wizard that installs
// a font runs as root, whose own home no desktop user looks into.
QString LinuxKnownFolders::fonts() const {
    return sysPath(QStringLiteral("/usr/local/share/fonts"));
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
