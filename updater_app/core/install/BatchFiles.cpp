/*
 * Deletes leftover replacement scripts in the updater's folder but spares any that a pending
 * machine-wide RunOnce entry still runs. pending collects the script path of each entry whose name
 * starts with the prefix, in any case. DeleteBatchFiles compares candidates against that list in
 * canonical form, so a link or "./" in either path still matches.
 */
#include "updater_app/core/install/BatchFiles.h"

#include "platform/AutostartEntries.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::updater {

namespace {
const QString RunOncePrefix = QStringLiteral("kvupdate_");

// The script of a value: its full path in double quotes, or the first word without them.
QString scriptOf(const QString& commandLine) {
    const QString text = commandLine.trimmed();
    if (text.startsWith(u'"')) {
        const qsizetype end = text.indexOf(u'"', 1);
        // For "\"/opt/kv/a b.sh\" arg" the script is /opt/kv/a b.sh. A quote that is never closed
        // takes everything after it.
        return end > 0 ? text.mid(1, end - 1) : text.mid(1);
    }
    return text.section(u' ', 0, 0);
}

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form, so its cleaned spelling is compared
    // instead.
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}
} // namespace

QStringList BatchFiles::pending(platform::Platform& platform) {
    QStringList scripts;
    const auto entries =
        platform.autostart().list(platform::Hive::LocalMachine, platform::AutostartEntries::Kind::RunOnce);
    if (!entries)
        return scripts;
    for (const platform::AutostartEntries::Entry& entry : *entries) {
        if (entry.name.startsWith(RunOncePrefix, Qt::CaseInsensitive))
            scripts.append(canonical(scriptOf(entry.commandLine)));
    }
    return scripts;
}

QStringList BatchFiles::DeleteBatchFiles(platform::Platform& platform, const QString& appDir) {
    const QDir folder(appDir);
    const QStringList pendingScripts = pending(platform);
    QStringList deleted;
    // Hidden and System are included so that scripts carrying those attributes are still found.
    const QFileInfoList candidates = folder.entryInfoList({QStringLiteral("*.bat"), QStringLiteral("updatebatch_*.sh")},
                                                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : candidates) {
        const QString path = file.absoluteFilePath();
        // Candidates get the same canonical form as the pending list, so an entry naming the
        // script by another spelling still protects it.
        if (pendingScripts.contains(canonical(path)))
            continue;
        if (QFile::remove(path))
            deleted.append(path);
    }
    return deleted;
}

} // namespace kv::updater
