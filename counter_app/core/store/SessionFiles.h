#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv {

// The files of the database folder: the table's file, its backup copy, files being built
// beside them, and the names under which a file is kept when it is moved out of the way.
class SessionFiles final {
public:
    explicit SessionFiles(QString folder = {})
        : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    QString data() const { return m_folder + QStringLiteral("/sessions.dat"); }
    QString backup() const { return m_folder + QStringLiteral("/sessions.dat.old"); }
    // Held while an instance opens the store.
    QString lock() const { return m_folder + QStringLiteral("/sessions.lck"); }
    // A file this process builds before it takes the place of another
    // ("sessions.dat.rebuild-<pid>"); the process id keeps two instances apart.
    QString scratch(const QString& purpose) const;

    // Moves a database file, with the journal files SQLite keeps beside it, to a name
    // that carries the time stamp ("sessions-20100102120000.dat", "...dat.old"; "-2" and
    // on when that is taken), so it still opens as it was. Gives the new path.
    Result<QString> moveAside(const QString& path, const QString& stamp) const;
    // Puts a finished file in the place of the table's file in one step, so there is
    // always a table file, whatever moment a crash picks. The file it replaces is kept
    // under the name moveAside would give it when it holds anything.
    Result<void> replace(const QString& path, const QString& finished, const QString& stamp) const;
    // Removes a file this process built, with its journal files.
    static void removeScratch(const QString& path);
    // Scratch files that an instance killed in the middle of its start left behind; only
    // to be called while holding the lock.
    void removeStaleScratch() const;

    // Whether the file holds anything worth keeping: a table of any name, or content
    // that cannot be read. An empty file, or a database without tables, holds nothing.
    static bool holdsData(const QString& path);

private:
    QString asideName(const QString& path, const QString& stamp) const;

    QString m_folder;
};

} // namespace kv
