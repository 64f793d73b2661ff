#pragma once

#include "counter_app/core/store/ScratchFile.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace kv {

// The files of the database folder: the table's file, its backup copy, files being built
// beside them, and the names under which a file is kept when it is moved out of the way.
//
// Every user of the machine may put entries into the folder, so an entry is only ever
// looked at, renamed or removed itself: a symbolic link is never followed, a name that is
// taken is never written over, and a file is made new by this process before it builds
// anything in it. The one exception is the store's own file of another user that the sticky
// folder keeps where it is: its content is copied aside first, then written over in place.
class SessionFiles final {
public:
    explicit SessionFiles(QString folder = {})
        : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    QString data() const { return m_folder + QStringLiteral("/sessions.dat"); }
    QString backup() const { return m_folder + QStringLiteral("/sessions.dat.old"); }
    // Held while an instance opens the store.
    QString lock() const { return m_folder + QStringLiteral("/sessions.lck"); }
    // What SQLite keeps beside a database file while it is open or after a crash.
    static QStringList companionsOf(const QString& path);

    // A new file this process builds before it takes the place of another
    // ("sessions.dat.rebuild-<pid>"; "-2" and on when that name is taken).
    Result<std::unique_ptr<ScratchFile>> makeScratch(const QString& purpose) const;

    // The time stamp in the names of the entries moved aside, to the second.
    static QString stampOf(const QDateTime& at);
    // Moves an entry, with the journal files SQLite keeps beside it, to a free name that
    // carries the time stamp ("sessions-20100102120000.dat", "...dat.old"; "-2" and on when
    // that is taken), so a database still opens as it was. Gives the new path.
    Result<QString> moveAside(const QString& path, const QString& stamp) const;
    // The same for the entry alone, without the files beside it.
    Result<QString> moveEntryAside(const QString& path, const QString& stamp) const;
    // Puts a finished file in the place of the table's file in one step, so there is
    // always a table file, whatever moment a crash picks. The file it replaces is kept
    // under the name moveAside would give it when it holds anything, and the journal files
    // of a file that is missing are kept under that name too. Gives the name the old file
    // is kept under, or an empty text. Where the folder lets only the file's owner replace
    // it, another user's file stays as it is (AccessDenied).
    Result<QString> replace(const QString& path, const QString& finished, const QString& stamp) const;
    // A copy of the file at path, with its log (which may hold its last transactions), under the
    // name moveAside would give it: the content is kept where the folder lets only another
    // user move the entry itself. Gives the copy's name.
    Result<QString> keepCopy(const QString& path, const QString& stamp) const;
    // Where the folder lets only another user replace the file at path, the finished file's
    // content is written into it in place: through SQLite while the file reads as a database,
    // so that the connections of other instances take the change in, else byte for byte with
    // its journal files emptied. keepCopy first keeps what it held.
    static Result<void> writeInPlace(const QString& path, const QString& finished, int busyTimeoutMs);
    // The journal files beside a database file that is missing: they belong to a file that
    // is gone, and would be taken for the log of the next file made under its name. Kept
    // aside as moveAside keeps them.
    void keepOrphanedCompanions(const QString& path, const QString& stamp) const;
    // Removes the entry and its journal files; a link is removed, never what it points to.
    static void removeWithCompanions(const QString& path);
    // Scratch files that an instance killed in the middle of its work left behind; those of
    // instances still at work are locked and stay.
    void removeStaleScratch() const;

    // Whether the entry holds anything worth keeping: a table of any name, or content
    // that cannot be read, or anything but a regular file (kept, never looked into). An
    // empty file, or a database without tables, holds nothing.
    static bool holdsData(const QString& path);

private:
    QString asideName(const QString& path, const QString& stamp, int from = 1) const;
    enum class Moved { Entry, Companions, Both };
    Result<QString> moveToFreeName(const QString& path, const QString& stamp, Moved what) const;
    // Moves a journal file to the name `to`; one of another user, which the folder keeps where
    // it is, is copied there and emptied in place, so that it is never read into the file that
    // takes its database's name.
    static void keepCompanion(const QString& from, const QString& to);

    QString m_folder;
};

} // namespace kv
