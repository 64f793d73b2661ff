#pragma once

#include "LookupRules.h"

#include <QDir>
#include <QStringList>

namespace kv::tools {

// Checks that every message identifier a program looks up has a finished, non-empty text
// in each of its languages: the literal identifiers in its sources, the data module's
// bare ones and the composed ones the rules name. Each problem is one line that starts
// with the file it concerns.
class MessageIdCheck final {
public:
    MessageIdCheck(QDir sourceRoot, QDir translations, LookupRules rules);

    QStringList run() const;

private:
    struct Use {
        QString id;
        QString where; // file:line, relative to the source root
    };

    QStringList checkProgram(const LookupRules::Program& program) const;
    QList<Use> collectUses(const LookupRules::Program& program, QStringList& problems) const;

    QDir m_sourceRoot;
    QDir m_translations;
    LookupRules m_rules;
};

} // namespace kv::tools
