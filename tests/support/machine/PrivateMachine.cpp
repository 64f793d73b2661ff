/*
 * Builds a private folder tree that stands in for a machine: sys as the system root, config, data
 * and run as the XDG folders, and app. environment() points child programs at that tree.
 * handOverTo() gives the user folders to another uid, and makeOnline() writes route and interface
 * files under sys that report a default route.
 */
#include "tests/support/machine/PrivateMachine.h"

#include "tests/support/files/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kv::test {

PrivateMachine::PrivateMachine() {
    // The root folder is set to 0755 so that processes of another user can reach the folders
    // handed over to them.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* folder : {"sys/var/lib/kvreg", "app", "config", "data", "run"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    // A runtime folder is its user's alone, or the programs refuse it.
    QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool PrivateMachine::writeFile(const QString& relative, const QByteArray& text) const {
    return test::writeFile(path(relative), text);
}

QByteArray PrivateMachine::readFile(const QString& relative) const {
    return test::readFile(path(relative));
}

bool PrivateMachine::handOverTo(int uid) const {
    for (const char* folder : {"config", "data", "run"}) {
        // chown with a bare uid keeps the group; sys and app keep their current owner.
        if (QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), QString::number(uid), path(QString::fromLatin1(folder))}) != 0)
            return false;
    }
    return true;
}

QProcessEnvironment PrivateMachine::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_SYSROOT"), path(QStringLiteral("sys")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The offscreen platform, together with no display variables, lets Qt programs start without a
    // display server.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("PKEXEC_UID"));
    return env;
}

bool PrivateMachine::makeOnline(QProcessEnvironment& env) const {
    static constexpr const char* routes =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    // The system bus address points at a path inside run that this tree does not create.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + path(QStringLiteral("run/no-system-bus")));
    // The route line's destination field is all zeros, the default route that hasDefaultRoute()
    // looks for.
    return writeFile(QStringLiteral("sys/proc/net/route"), routes) &&
           writeFile(QStringLiteral("sys/sys/class/net/eth0/operstate"), "up\n") &&
           writeFile(QStringLiteral("sys/sys/class/net/eth0/type"), "1\n") &&
           writeFile(QStringLiteral("sys/sys/class/net/eth0/flags"), "0x1003\n");
}

bool haveTool(const char* name) {
    return !QStandardPaths::findExecutable(QLatin1StringView(name)).isEmpty();
}

} // namespace kv::test
