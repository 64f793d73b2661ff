#include "platform/SysPaths.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace kv::platform {

namespace {
QString env(const char* name) {
    return qEnvironmentVariable(name);
}

// The XDG rules: a relative or empty value is ignored.
QString xdgOr(const char* name, const QString& fallback) {
    const QString value = env(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}
} // namespace

QString sysRoot() {
    QString root = env("KV_SYSROOT");
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString sysPath(const QString& absolutePath) {
    Q_ASSERT(absolutePath.startsWith(QLatin1Char('/')));
    return sysRoot() + absolutePath;
}

QString homeDir() {
    const QString home = env("HOME");
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

QString xdgConfigHome() {
    return xdgOr("XDG_CONFIG_HOME", homeDir() + QStringLiteral("/.config"));
}

QString xdgDataHome() {
    return xdgOr("XDG_DATA_HOME", homeDir() + QStringLiteral("/.local/share"));
}

QString tempDir() {
    return xdgOr("TMPDIR", QStringLiteral("/tmp"));
}

QString xdgRuntimeDir() {
    const QString runtime = xdgOr("XDG_RUNTIME_DIR", QString());
    if (!runtime.isEmpty())
        return runtime;
    // Without a session folder (cron, su, containers) fall back to a per-user folder
    // in the temporary folder, so per-session names still stay apart between users.
    // A folder that someone else made or that is a link is not ours: then take a fresh
    // private one for this process rather than trust it.
    const QString fallback = tempDir() + QStringLiteral("/kv-runtime-") + QString::number(::getuid());
    QDir().mkdir(fallback);
    const QFileInfo info(fallback);
    if (!info.isSymLink() && info.isDir() && info.ownerId() == ::getuid()) {
        QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return fallback;
    }
    static const QString fresh = [] {
        QByteArray pattern = QFile::encodeName(tempDir() + QStringLiteral("/kv-runtime-XXXXXX"));
        return ::mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : tempDir();
    }();
    return fresh;
}

} // namespace kv::platform
