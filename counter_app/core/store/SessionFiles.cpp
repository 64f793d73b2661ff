#include "counter_app/core/store/SessionFiles.h"

#include "counter_app/core/store/SessionRepair.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/store/SqliteStatement.h"
#include "platform/FolderEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace kv {

namespace {
// What SQLite keeps beside a database while it is open or after a crash; a file moved
// without them loses its last transactions or, worse, another file picks them up.
const char* const companionSuffixes[] = {"-wal", "-shm", "-journal"};
// The names makeScratch gives, by what the file is built for.
const char* const scratchPrefixes[] = {"sessions.dat.restore-", "sessions.dat.rebuild-", "sessions.dat.backup-",
                                       "sessions.dat.kept-"};
constexpr int maxNames = 1000;

using platform::FolderEntry;

bool exists(const QString& path) {
    return FolderEntry::at(path).exists();
}

std::filesystem::path native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A second name for the file; false when the name is taken.
Result<bool> hardLink(const QString& path, const QString& name) {
    std::error_code error;
    // link(2) makes the new name for the entry itself, a link is never followed.
    std::filesystem::create_hard_link(native(path), native(name), error);
    if (!error)
        return true;
    if (error == std::errc::file_exists)
        return false;
    return Error::io(path + QStringLiteral(": no second name ") + name + QStringLiteral(": ") +
                     QString::fromStdString(error.message()));
}
} // namespace

QStringList SessionFiles::companionsOf(const QString& path) {
    QStringList companions;
    for (const char* suffix : companionSuffixes)
        companions.append(path + QLatin1String(suffix));
    return companions;
}

QString SessionFiles::stampOf(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyyMMddhhmmss"));
}

Result<std::unique_ptr<ScratchFile>> SessionFiles::makeScratch(const QString& purpose) const {
    const QString base =
        data() + QLatin1Char('.') + purpose + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
    for (int n = 1; n <= maxNames; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        // The journal files SQLite will make beside it must be free too: a link there would
        // stop the work half-way.
        const QStringList companions = companionsOf(name);
        if (std::any_of(companions.begin(), companions.end(), exists))
            continue;
        Result<platform::UniqueFd> made = platform::createNewFile(name);
        if (!made) {
            if (exists(name))
                continue; // taken by someone else
            return made.error();
        }
        Result<platform::FileLock> lock = platform::FileLock::tryLock(std::move(*made), name);
        if (!lock) {
            QFile::remove(name);
            return lock.error();
        }
        return std::make_unique<ScratchFile>(name, std::move(*lock));
    }
    return Error::io(base + QStringLiteral(": no free name"));
}

QString SessionFiles::asideName(const QString& path, const QString& stamp, int from) const {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    for (int n = from;; ++n) {
        const QString tag = n == 1 ? stamp : stamp + QLatin1Char('-') + QString::number(n);
        const QString target = m_folder + QLatin1Char('/') + stem + QLatin1Char('-') + tag + suffix;
        const QStringList companions = companionsOf(target);
        if (!exists(target) && std::none_of(companions.begin(), companions.end(), exists))
            return target;
    }
}

Result<QString> SessionFiles::moveToFreeName(const QString& path, const QString& stamp, Moved what) const {
    for (int n = 1; n <= maxNames; ++n) {
        const QString target = asideName(path, stamp, n);
        if (what != Moved::Companions && exists(path)) {
            const Result<bool> moved = platform::renameToFreeName(path, target);
            if (!moved)
                return moved.error();
            if (!*moved)
                continue; // taken meanwhile
        }
        // The file itself may be gone while its log is still there: the log is kept.
        for (const char* suffix : companionSuffixes) {
            const QString from = path + QLatin1String(suffix);
            if (what != Moved::Entry && exists(from))
                keepCompanion(from, target + QLatin1String(suffix));
        }
        return target;
    }
    return Error::io(path + QStringLiteral(": no free name to keep it under"));
}

Result<QString> SessionFiles::moveAside(const QString& path, const QString& stamp) const {
    return moveToFreeName(path, stamp, Moved::Both);
}

Result<QString> SessionFiles::moveEntryAside(const QString& path, const QString& stamp) const {
    return moveToFreeName(path, stamp, Moved::Entry);
}

void SessionFiles::keepCompanion(const QString& from, const QString& to) {
    if (platform::renameToFreeName(from, to).valueOr(false) || platform::mayReplace(from))
        return;
    // The log's index needs nothing of the kind: the first connection to a log clears it.
    if (from.endsWith(QLatin1String("-shm")) || FolderEntry::at(from).size == 0)
        return;
    if (platform::copyToNewFile(from, to))
        (void)platform::emptyInPlace(from);
}

Result<QString> SessionFiles::keepCopy(const QString& path, const QString& stamp) const {
    for (int n = 1; n <= maxNames; ++n) {
        const QString target = asideName(path, stamp, n);
        if (Result<void> copied = platform::copyToNewFile(path, target); !copied) {
            if (exists(target))
                continue; // taken meanwhile
            return copied.error();
        }
        const QString log = path + QStringLiteral("-wal");
        if (FolderEntry::at(log).isFile() && FolderEntry::at(log).size > 0)
            (void)platform::copyToNewFile(log, target + QStringLiteral("-wal"));
        return target;
    }
    return Error::io(path + QStringLiteral(": no free name to keep a copy under"));
}

Result<void> SessionFiles::writeInPlace(const QString& path, const QString& finished, int busyTimeoutMs) {
    {
        // SQLite's locks keep every other connection out while the pages are written, and its
        // journal keeps the file whole; the file stays in its own journal mode.
        SqliteDatabase source;
        if (Result<void> opened = source.open(finished, SqliteDatabase::OpenMode::ReadWrite, busyTimeoutMs); !opened)
            return opened;
        const Result<void> copied =
            SessionRepair::backup(source, path, busyTimeoutMs, SessionRepair::Journal::Unchanged);
        if (copied || copied.error().code != Error::Code::BadFormat)
            return copied;
    }
    // Not a database at all, so no connection can be using it: byte for byte. Its journal files
    // would be read into the new content, and are emptied.
    if (Result<void> written = platform::overwriteInPlace(path, finished); !written)
        return written;
    for (const QString& companion : companionsOf(path)) {
        if (FolderEntry::at(companion).size > 0 && !companion.endsWith(QLatin1String("-shm"))) {
            if (Result<void> emptied = platform::emptyInPlace(companion); !emptied)
                return emptied;
        }
    }
    return {};
}

void SessionFiles::keepOrphanedCompanions(const QString& path, const QString& stamp) const {
    const QStringList companions = companionsOf(path);
    if (std::any_of(companions.begin(), companions.end(), exists))
        (void)moveToFreeName(path, stamp, Moved::Companions);
}

Result<QString> SessionFiles::replace(const QString& path, const QString& finished, const QString& stamp) const {
    if (!platform::mayReplace(path))
        return Error::accessDenied(path + QStringLiteral(": belongs to another user, and the folder lets only its "
                                                         "owner replace it"));
    QString kept;
    bool secondName = false;
    const FolderEntry entry = FolderEntry::at(path);
    if (holdsData(path)) {
        if (entry.isFile()) {
            // A second name for the old file first; its journal files go with it, since
            // they belong to it and not to what takes its place.
            for (int n = 1; n <= maxNames && !secondName; ++n) {
                kept = asideName(path, stamp, n);
                const Result<bool> linked = hardLink(path, kept);
                if (!linked)
                    break; // a file system without hard links: moved, then replaced
                secondName = *linked;
            }
        }
        if (secondName) {
            for (const char* suffix : companionSuffixes) {
                const QString from = path + QLatin1String(suffix);
                if (exists(from))
                    keepCompanion(from, kept + QLatin1String(suffix));
            }
        } else {
            const Result<QString> moved = moveAside(path, stamp);
            if (!moved)
                return moved.error();
            kept = *moved;
        }
    } else if (!entry.exists()) {
        keepOrphanedCompanions(path, stamp);
    } else {
        // An empty file, or one without tables: its journal files hold nothing either.
        for (const QString& companion : companionsOf(path))
            QFile::remove(companion);
    }
    if (Result<void> placed = platform::renameOver(finished, path); !placed) {
        if (secondName) {
            // The old file stays where it was, with its journal files.
            for (const char* suffix : companionSuffixes) {
                if (exists(kept + QLatin1String(suffix)))
                    (void)platform::renameToFreeName(kept + QLatin1String(suffix), path + QLatin1String(suffix));
            }
            QFile::remove(kept);
        }
        return placed.error();
    }
    return kept;
}

void SessionFiles::removeWithCompanions(const QString& path) {
    // unlink(2) removes the entry itself; a link is never followed.
    QFile::remove(path);
    for (const QString& companion : companionsOf(path))
        QFile::remove(companion);
}

void SessionFiles::removeStaleScratch() const {
    // Prefixes compared by hand: name filters would bring in the regular expression engine, at
    // every start, for one folder's names.
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const bool scratch = std::any_of(std::begin(scratchPrefixes), std::end(scratchPrefixes),
                                         [&](const char* prefix) { return name.startsWith(QLatin1String(prefix)); });
        if (!scratch)
            continue;
        const QString path = m_folder + QLatin1Char('/') + name;
        // Only regular files: an entry of another kind is not one this program made.
        if (!FolderEntry::at(path).isFile())
            continue;
        const auto suffix = std::find_if(std::begin(companionSuffixes), std::end(companionSuffixes),
                                         [&](const char* s) { return name.endsWith(QLatin1String(s)); });
        if (suffix != std::end(companionSuffixes)) {
            // A journal file whose scratch file has gone.
            if (!exists(path.chopped(qsizetype(qstrlen(*suffix)))))
                QFile::remove(path);
            continue;
        }
        // A scratch file that nobody holds locked: whoever built it has ended.
        if (const Result<platform::FileLock> lock = platform::FileLock::tryLock(path); lock)
            removeWithCompanions(path);
    }
}

bool SessionFiles::holdsData(const QString& path) {
    const FolderEntry entry = FolderEntry::at(path);
    if (!entry.exists())
        return false;
    if (!entry.isFile())
        return true;
    if (entry.size == 0 && !exists(path + QStringLiteral("-wal")))
        return false;
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::OpenMode::ReadWrite, 0))
        return true;
    SqliteStatement tables(db, "SELECT 1 FROM sqlite_schema LIMIT 1");
    const Result<bool> any = tables.step();
    return !any || *any;
}

} // namespace kv
