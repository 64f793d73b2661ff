#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::tools {

// What the checker knows beyond the literal identifiers in the sources: which sources
// belong to which program, and the identifiers the code composes at run time
// (see message_ids.txt for the format).
struct LookupRules final {
    struct Program {
        QString name;   // translations are <name>_<form>_<language>.ts
        QString folder; // its sources, relative to the source root
    };
    // Every match of pattern in path (a file or a folder) looks up prefix + the first group.
    struct Derived {
        QString path;
        QString prefix;
        QRegularExpression pattern;
        int line = 0;
    };
    // Identifiers path composes in a way no pattern can follow.
    struct Listed {
        QString path;
        QStringList ids;
        int line = 0;
    };

    QList<Program> programs;
    QList<Derived> derived;
    QList<Listed> listed;

    // nullopt with the reason in error for a line that is none of the above.
    static std::optional<LookupRules> read(const QString& path, QString* error);
};

} // namespace kv::tools
