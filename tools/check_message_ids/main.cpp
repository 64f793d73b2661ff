// check_message_ids <source root> <message_ids.txt> [<translations folder>]
// Lists every message identifier a program looks up that lacks a finished text in one of
// its languages, and exits with 1 when there is any.
#include "LookupRules.h"
#include "MessageIdCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() < 3 || arguments.size() > 4) {
        err << "usage: check_message_ids <source root> <message_ids.txt> [<translations folder>]\n";
        return 2;
    }
    const QDir root(arguments[1]);
    QString error;
    std::optional<kv::tools::LookupRules> rules = kv::tools::LookupRules::read(arguments[2], &error);
    if (!rules) {
        err << error << '\n';
        return 2;
    }
    const QDir translations(arguments.size() == 4 ? arguments[3] : root.filePath(QStringLiteral("resources/i18n")));
    const QStringList problems = kv::tools::MessageIdCheck(root, translations, std::move(*rules)).run();
    for (const QString& problem : problems)
        err << problem << '\n';
    if (!problems.isEmpty()) {
        err << problems.size() << " message identifier problem(s)\n";
        return 1;
    }
    QTextStream(stdout) << "every message identifier has a finished text in every language\n";
    return 0;
}
