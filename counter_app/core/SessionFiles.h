#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv {

// The files of the database folder: the table's file, its backup copy, files being built
// beside them, and the names under which a file is kept when it is moved out of the way.
class SessionFiles final {
public:
    explicit SessionFiles(QString folder = {}) : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    QString data() const { return m_folder + QStringLiteral("/sessions.dat"); }
    QString backup() const { return m_folder + QStringLiteral("/sessions.dat.old"); }
    // A file this process builds before it takes the place of another
    // ("sessions.dat.rebuild-<pid>"); the process id keeps two instances apart.
    QString scratch(const QString& purpose) const;

    // Moves a database file, with the journal files SQLite keeps beside it, to a name
    // that carries the time stamp ("sessions-20100102120000.dat", "...dat.old"; "-2" and
    // on when that is taken), so it still opens as it was. Gives the new path.
    Result<QString> moveAside(const QString& path, const QString& stamp) const;
    // Removes a file this process built, with its journal files.
    static void removeScratch(const QString& path);
    // Renames a finished file into place; the target must be gone.
    static Result<void> rename(const QString& from, const QString& to);

    // Whether the file holds anything worth keeping: a table of any name, or content
    // that cannot be read. An empty file, or a database without tables, holds nothing.
    static bool holdsData(const QString& path);

private:
    QString m_folder;
};

} // namespace kv
