#include "platform/linux/XdgAutostartEntries.h"

#include "platform/AtomicFile.h"
#include "platform/SysPaths.h"
#include "platform/WindowsCommandLine.h"
#include "platform/linux/DesktopEntryFormat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kv::platform {

namespace {

const QString NameKey = QStringLiteral("X-KV-Registry-Name");
const QString CommandKey = QStringLiteral("X-KV-Registry-Command");

// Entries are small; a larger file with our prefix is not one of ours.
constexpr qint64 MaxEntrySize = 1024 * 1024;
// Room for the prefix and suffix within the 255 bytes of a file name.
constexpr qsizetype MaxEncodedName = 160;

// Removes its own entry and only then runs the command; when the entry cannot be
// removed, the command does not run.
const QString RunOnceScript = QStringLiteral("rm -- \"$0\" && exec \"$@\"");

QString prefix(Hive hive, AutostartEntries::Kind kind) {
    return QStringLiteral("kv-") + (hive == Hive::LocalMachine ? QStringLiteral("hklm") : QStringLiteral("hkcu")) +
           (kind == AutostartEntries::Kind::Run ? QStringLiteral("-run-") : QStringLiteral("-runonce-"));
}

struct ReadEntry {
    QString name;
    QString commandLine;
};

// The entry in the file, when the file is one of ours for exactly this file name.
std::optional<ReadEntry> readEntry(const QString& path, Hive hive, AutostartEntries::Kind kind) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxEntrySize)
        return std::nullopt;
    const QHash<QString, QString> keys = readDesktopEntryGroup(file.read(MaxEntrySize));
    const auto name = keys.constFind(NameKey);
    const auto command = keys.constFind(CommandKey);
    if (name == keys.cend() || command == keys.cend())
        return std::nullopt;
    if (XdgAutostartEntries::entryFileName(hive, kind, *name) != QFileInfo(path).fileName())
        return std::nullopt;
    return ReadEntry{*name, *command};
}

QString entryContent(const QString& name, const QString& commandLine, AutostartEntries::Kind kind,
                     const QString& entryPath) {
    QStringList argv = splitWindowsCommandLine(commandLine);
    const bool hidden = argv.isEmpty() && kind == AutostartEntries::Kind::Run;
    if (kind == AutostartEntries::Kind::RunOnce) {
        argv.prepend(QFileInfo(entryPath).absoluteFilePath());
        argv.prepend(RunOnceScript);
        argv.prepend(QStringLiteral("-c"));
        argv.prepend(QStringLiteral("/bin/sh"));
    } else if (!argv.isEmpty() && argv.first().contains(QLatin1Char('='))) {
        // The format allows no "=" in the program of an Exec line: let the shell start it.
        argv.prepend(QStringLiteral("exec \"$0\" \"$@\""));
        argv.prepend(QStringLiteral("-c"));
        argv.prepend(QStringLiteral("/bin/sh"));
    }
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n");
    text += QStringLiteral("Name=") + escapeDesktopValue(name.isEmpty() ? QStringLiteral("(default)") : name) +
            QLatin1Char('\n');
    if (hidden) {
        // An empty Run value starts nothing, as before; the entry only keeps the value.
        text += QStringLiteral("Exec=true\nHidden=true\n");
    } else {
        text += QStringLiteral("Exec=") + escapeDesktopValue(desktopExecLine(argv)) + QLatin1Char('\n');
    }
    text += QStringLiteral("Terminal=false\nNoDisplay=true\n");
    text += NameKey + QLatin1Char('=') + escapeDesktopValue(name) + QLatin1Char('\n');
    text += CommandKey + QLatin1Char('=') + escapeDesktopValue(commandLine) + QLatin1Char('\n');
    return text;
}

QString describe(Hive hive, AutostartEntries::Kind kind, const QString& name) {
    return hiveRootName(hive) +
           (kind == AutostartEntries::Kind::Run ? QStringLiteral(" Run value \"")
                                                : QStringLiteral(" RunOnce value \"")) +
           name + QLatin1Char('"');
}

} // namespace

QString XdgAutostartEntries::folder(Hive hive) {
    return hive == Hive::LocalMachine ? sysPath(QStringLiteral("/etc/xdg/autostart"))
                                      : xdgConfigHome() + QStringLiteral("/autostart");
}

QString XdgAutostartEntries::folder(Hive hive, Kind kind) {
    // A machine-wide RunOnce value belongs to the machine's next start, not to whoever logs
    // in next: kvupdate-runonce runs these as root at boot, so they stay out of the
    // desktop's autostart folder.
    if (hive == Hive::LocalMachine && kind == Kind::RunOnce)
        return sysPath(QStringLiteral("/var/lib/kvreg/runonce"));
    return folder(hive);
}

QString XdgAutostartEntries::entryFileName(Hive hive, Kind kind, const QString& name) {
    // Folded case, then everything but letters, digits, "-", "_" and "~" percent-encoded:
    // no "/", no ".." and no control character can remain.
    const QByteArray folded = name.toCaseFolded().toUtf8();
    QByteArray encoded = folded.toPercentEncoding(QByteArrayLiteral("-_~"), QByteArrayLiteral("."));
    if (encoded.size() > MaxEncodedName) {
        // Too long for a file name: a readable start and a digest of the whole name.
        encoded =
            encoded.left(96) + '-' + QCryptographicHash::hash(folded, QCryptographicHash::Sha256).toHex().left(32);
    }
    return prefix(hive, kind) + QString::fromLatin1(encoded) + QStringLiteral(".desktop");
}

Result<QList<AutostartEntries::Entry>> XdgAutostartEntries::list(Hive hive, Kind kind) const {
    QList<Entry> entries;
    const QDir dir(folder(hive, kind));
    const QStringList files = dir.entryList({prefix(hive, kind) + QStringLiteral("*.desktop")}, QDir::Files);
    for (const QString& file : files) {
        if (std::optional<ReadEntry> entry = readEntry(dir.filePath(file), hive, kind))
            entries.append({entry->name, entry->commandLine});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return entries;
}

Result<QString> XdgAutostartEntries::commandLine(Hive hive, Kind kind, const QString& name) const {
    const QString path = folder(hive, kind) + QLatin1Char('/') + entryFileName(hive, kind, name);
    const std::optional<ReadEntry> entry = readEntry(path, hive, kind);
    if (!entry)
        return Error::notFound(describe(hive, kind, name) + QStringLiteral(" does not exist"));
    return entry->commandLine;
}

Result<void> XdgAutostartEntries::set(Hive hive, Kind kind, const QString& name, const QString& commandLine) {
    const QString dir = folder(hive, kind);
    if (Result<void> made = makeFolders(dir, hive == Hive::LocalMachine && kind == Kind::Run ? 0755 : 0700); !made)
        return made;
    const QString path = dir + QLatin1Char('/') + entryFileName(hive, kind, name);
    return replaceFileAtomically(path, entryContent(name, commandLine, kind, path).toUtf8(), 0644);
}

Result<void> XdgAutostartEntries::remove(Hive hive, Kind kind, const QString& name) {
    const QString path = folder(hive, kind) + QLatin1Char('/') + entryFileName(hive, kind, name);
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return Error::notFound(describe(hive, kind, name) + QStringLiteral(" does not exist"));
        return systemError(error, QStringLiteral("cannot remove ") + path);
    }
    return {};
}

bool XdgAutostartEntries::mayWrite(Hive hive) const {
    return mayCreateFilesIn(folder(hive));
}

} // namespace kv::platform
