/*
 * Names and moves the files of the database folder, treating SQLite's -wal, -shm and -journal
 * files as part of each database. Once the main file is moved, moveAside also moves those of its
 * companions that exist, and removeScratch deletes them too. scratch gives per-process names for
 * files being built, and rename puts a finished file in place. holdsData decides whether an
 * existing file is worth keeping.
 */
#include "counter_app/core/SessionFiles.h"

#include "counter_app/core/SqliteDatabase.h"
#include "counter_app/core/SqliteStatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {
// What SQLite keeps beside a database while it is open or after a crash; a file moved
// without them loses its last transactions or, worse, another file picks them up.
const char* const companions[] = {"-wal", "-shm", "-journal"};
} // namespace

QString SessionFiles::scratch(const QString& purpose) const {
    // With purpose "rebuild" and process id 412 this gives "<folder>/sessions.dat.rebuild-412".
    return data() + QLatin1Char('.') + purpose + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
}

Result<QString> SessionFiles::moveAside(const QString& path, const QString& stamp) const {
    const QString name = QFileInfo(path).fileName();
    // The split is at the first dot, so "sessions.dat.old" gives stem "sessions" and suffix
    // ".dat.old", and stamp S makes "sessions-S.dat.old".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    QString target;
    // The tags tried are S, then S-2, S-3 and on, until neither the target nor any of its
    // companion names exists.
    for (int n = 1;; ++n) {
        const QString tag = n == 1 ? stamp : stamp + QLatin1Char('-') + QString::number(n);
        target = m_folder + QLatin1Char('/') + stem + QLatin1Char('-') + tag + suffix;
        bool free = !QFileInfo::exists(target);
        for (const char* companion : companions)
            free = free && !QFileInfo::exists(target + QLatin1String(companion));
        if (free)
            break;
    }
    QFile file(path);
    // When the main file cannot be moved, its companions stay where they are too.
    if (!file.rename(target))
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

Result<void> SessionFiles::rename(const QString& from, const QString& to) {
    QFile file(from);
    if (!file.rename(to))
        return Error::io(from + QStringLiteral(": cannot be renamed to ") + to + QStringLiteral(": ") +
                         file.errorString());
    return {};
}

bool SessionFiles::holdsData(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // A zero-length file may still have committed pages waiting in its write-ahead log, so it
    // counts as empty only without one.
    if (info.size() == 0 && !QFileInfo::exists(path + QStringLiteral("-wal")))
        return false;
    SqliteDatabase db;
    // A file that will not open counts as holding data, so it is kept rather than replaced.
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 0))
        return true;
    SqliteStatement tables(db, "SELECT 1 FROM sqlite_schema LIMIT 1");
    const Result<bool> any = tables.step();
    // A failed query also counts as data; otherwise any row in sqlite_schema means a table or
    // other object exists.
    return !any || *any;
}

} // namespace kv
