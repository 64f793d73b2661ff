#include "counter_app/core/store/SessionFiles.h"

#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace kv {

namespace {
// What SQLite keeps beside a database while it is open or after a crash; a file moved
// without them loses its last transactions or, worse, another file picks them up.
const char* const companions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}
} // namespace

QString SessionFiles::scratch(const QString& purpose) const {
    return data() + QLatin1Char('.') + purpose + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
}

QString SessionFiles::asideName(const QString& path, const QString& stamp) const {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    for (int n = 1;; ++n) {
        const QString tag = n == 1 ? stamp : stamp + QLatin1Char('-') + QString::number(n);
        const QString target = m_folder + QLatin1Char('/') + stem + QLatin1Char('-') + tag + suffix;
        bool free = !QFileInfo::exists(target);
        for (const char* companion : companions)
            free = free && !QFileInfo::exists(target + QLatin1String(companion));
        if (free)
            return target;
    }
}

Result<QString> SessionFiles::moveAside(const QString& path, const QString& stamp) const {
    const QString target = asideName(path, stamp);
    // The file itself may be gone while its log is still there: the log is kept.
    QFile file(path);
    if (file.exists() && !file.rename(target))
        return Error::io(path + QStringLiteral(": cannot be moved to ") + target + QStringLiteral(": ") +
                         file.errorString());
    for (const char* companion : companions) {
        const QString from = path + QLatin1String(companion);
        if (QFileInfo::exists(from))
            QFile::rename(from, target + QLatin1String(companion));
    }
    return target;
}

void SessionFiles::removeScratch(const QString& path) {
    QFile::remove(path);
    for (const char* companion : companions)
        QFile::remove(path + QLatin1String(companion));
}

Result<void> SessionFiles::replace(const QString& path, const QString& finished, const QString& stamp) const {
    if (holdsData(path)) {
        // A second name for the old file first; its journal files go with it, since
        // they belong to it and not to what takes its place.
        const QString kept = asideName(path, stamp);
        std::error_code error;
        std::filesystem::create_hard_link(native(path), native(kept), error);
        if (error) {
            // A file system without hard links: moved, then replaced.
            const Result<QString> moved = moveAside(path, stamp);
            if (!moved)
                return moved.error();
        } else {
            for (const char* companion : companions) {
                const QString from = path + QLatin1String(companion);
                if (QFileInfo::exists(from))
                    QFile::rename(from, kept + QLatin1String(companion));
            }
        }
    } else {
        for (const char* companion : companions)
            QFile::remove(path + QLatin1String(companion));
    }
    std::error_code error;
    std::filesystem::rename(native(finished), native(path), error);
    if (error)
        return Error::io(finished + QStringLiteral(": cannot take the place of ") + path + QStringLiteral(": ") +
                         QString::fromStdString(error.message()));
    return {};
}

void SessionFiles::removeStaleScratch() const {
    // Prefixes compared by hand: name filters would bring in the regular expression engine, at
    // every start, for one folder's names.
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("sessions.dat.restore-")) ||
            name.startsWith(QLatin1String("sessions.dat.rebuild-")))
            QFile::remove(m_folder + QLatin1Char('/') + name);
    }
}

bool SessionFiles::holdsData(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.size() == 0 && !QFileInfo::exists(path + QStringLiteral("-wal")))
        return false;
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 0))
        return true;
    SqliteStatement tables(db, "SELECT 1 FROM sqlite_schema LIMIT 1");
    const Result<bool> any = tables.step();
    return !any || *any;
}

} // namespace kv
