#pragma once

#include <QList>
#include <QString>

namespace kv::tools {

// A C++ source file as the compiler sees it: comments blanked out (line breaks kept, so
// positions still give the right line) and its string literals listed with their lines.
class SourceText final {
public:
    struct Literal {
        QString text; // the characters between the quotes, escapes left as written
        int line = 0;
    };

    static SourceText parse(const QString& source);

    const QString& code() const { return m_code; }
    const QList<Literal>& literals() const { return m_literals; }
    int lineAt(qsizetype position) const;

private:
    QString m_code;
    QList<Literal> m_literals;
};

} // namespace kv::tools
