/*
 * For each program in the rules, collectUses walks its .cpp and .h files in sorted order and reads
 * them through SourceText with comments blanked. It gathers identifier uses from full literals,
 * derive patterns and ids lines, and reports literals it cannot account for and rules that no
 * longer apply. checkProgram then loads the program's translation files, grouped by form and
 * language, and reports missing files. For each distinct identifier, it checks every language of
 * each form that holds it. All findings come back as text lines.
 */
#include "MessageIdCheck.h"

#include "SourceText.h"
#include "TranslationFile.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <utility>

namespace kv::tools {

namespace {

// fullId needs T_, a dot and a tail ending in a word character, e.g. "T_Main.btnOk" or
// "T_Main.a.b". formPrefix matches only a bare form such as "T_Main.", which is a sign of run-time
// composition. bareId matches e.g. "IDS_17".
const QRegularExpression fullId(QStringLiteral("^T_\\w+\\.[\\w.]*\\w$"));
const QRegularExpression formPrefix(QStringLiteral("^T_\\w+\\.$"));
const QRegularExpression bareId(QStringLiteral("^IDS_\\d+$"));

QString describe(TranslationFile::State state) {
    switch (state) {
    case TranslationFile::State::Empty:
        return QStringLiteral("empty");
    case TranslationFile::State::Unfinished:
        return QStringLiteral("marked unfinished");
    case TranslationFile::State::Obsolete:
        return QStringLiteral("marked obsolete");
    case TranslationFile::State::Finished:
        break;
    }
    // Finished yields an empty string; checkProgram only calls describe for the other states.
    return QString();
}

// A rule's path names a file or a folder, relative to the source root.
bool covers(const QString& rulePath, const QString& file) {
    // Requiring the slash keeps "src/app" from covering "src/apple/x.cpp".
    return file == rulePath || file.startsWith(rulePath + u'/');
}

} // namespace

MessageIdCheck::MessageIdCheck(QDir sourceRoot, QDir translations, LookupRules rules)
    : m_sourceRoot(std::move(sourceRoot))
    , m_translations(std::move(translations))
    , m_rules(std::move(rules)) {
    // Files are named relative to the root, which only works from an absolute one.
    m_sourceRoot.makeAbsolute();
}

QStringList MessageIdCheck::run() const {
    QStringList problems;
    for (const LookupRules::Program& program : m_rules.programs)
        problems += checkProgram(program);
    return problems;
}

QList<MessageIdCheck::Use> MessageIdCheck::collectUses(const LookupRules::Program& program,
                                                       QStringList& problems) const {
    QList<Use> uses;
    QStringList files;
    // Paths are stored relative to the root and sorted, so reports come in a stable order whatever
    // order the directory walk yields.
    QDirIterator it(m_sourceRoot.filePath(program.folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(m_sourceRoot.relativeFilePath(it.next()));
    files.sort();

    // Holds indices of derive rules that matched in any file of this program, read later to report
    // stale rules.
    QSet<int> derivedMatched;
    for (const QString& file : files) {
        QFile in(m_sourceRoot.filePath(file));
        if (!in.open(QIODevice::ReadOnly)) {
            problems.append(file + QStringLiteral(": cannot be read: ") + in.errorString());
            continue;
        }
        const SourceText source = SourceText::parse(QString::fromUtf8(in.readAll()));
        auto at = [&](int line) -> QString {
            return file + u':' + QString::number(line);
        };

        // Lines where a rule ties a bare identifier to its form.
        QSet<QString> tiedBareIds;
        // Set when any derive or ids rule covers the file. A form-prefix literal like "T_Main." in
        // such a file is then taken as accounted for.
        bool composes = false;
        for (qsizetype r = 0; r < m_rules.derived.size(); ++r) {
            const LookupRules::Derived& rule = m_rules.derived[r];
            if (!covers(rule.path, file))
                continue;
            composes = true;
            // Patterns run on the comment-blanked code, so matches inside comments do not count.
            // The reported line is the one where group 1 starts.
            for (const QRegularExpressionMatch& match : rule.pattern.globalMatch(source.code())) {
                derivedMatched.insert(int(r));
                const int line = source.lineAt(match.capturedStart(1));
                uses.append({rule.prefix + match.captured(1), at(line)});
                tiedBareIds.insert(QString::number(line) + u' ' + match.captured(1));
            }
        }
        for (const LookupRules::Listed& rule : m_rules.listed)
            composes = composes || covers(rule.path, file);

        for (const SourceText::Literal& literal : source.literals()) {
            // A full identifier is always a use. A form prefix is only reported when no rule
            // covers the file, and a bare identifier only when no derive match on its line tied
            // it.
            if (fullId.match(literal.text).hasMatch()) {
                uses.append({literal.text, at(literal.line)});
            } else if (formPrefix.match(literal.text).hasMatch() && !composes) {
                problems.append(at(literal.line) + QStringLiteral(": composes message identifiers from \"") +
                                literal.text + QStringLiteral("\" at run time; name them in message_ids.txt"));
            } else if (bareId.match(literal.text).hasMatch() &&
                       !tiedBareIds.contains(QString::number(literal.line) + u' ' + literal.text)) {
                problems.append(at(literal.line) + QStringLiteral(": \"") + literal.text +
                                QStringLiteral("\" has no form; tie it to one with a derive line in message_ids.txt"));
            }
        }
    }

    for (qsizetype r = 0; r < m_rules.derived.size(); ++r) {
        const LookupRules::Derived& rule = m_rules.derived[r];
        // Only rules whose path lies in this program's folder are judged here, against matches in
        // this program's files alone.
        if (covers(program.folder, rule.path) && !derivedMatched.contains(int(r)))
            problems.append(rule.path + QStringLiteral(": the derive line ") + QString::number(rule.line) +
                            QStringLiteral(" of message_ids.txt matches nothing here any more"));
    }
    for (const LookupRules::Listed& rule : m_rules.listed) {
        if (!covers(program.folder, rule.path))
            continue;
        // A listed file that no longer exists is reported, but its identifiers are still added as
        // uses, placed at the rules line, e.g. "src/x.cpp (message_ids.txt:12)".
        if (!QFileInfo::exists(m_sourceRoot.filePath(rule.path)))
            problems.append(rule.path + QStringLiteral(": is gone, but line ") + QString::number(rule.line) +
                            QStringLiteral(" of message_ids.txt lists identifiers it composes"));
        for (const QString& id : rule.ids)
            uses.append({id, rule.path + QStringLiteral(" (message_ids.txt:") + QString::number(rule.line) + u')'});
    }
    return uses;
}

QStringList MessageIdCheck::checkProgram(const LookupRules::Program& program) const {
    QStringList problems;
    const QList<Use> uses = collectUses(program, problems);
    // A scan that finds nothing would pass every translation; it means the sources moved.
    if (uses.isEmpty())
        problems.append(program.folder + QStringLiteral(": no message identifiers found in the sources of ") +
                        program.name);

    // <program>_<form>_<language>.ts, by form and then language.
    std::map<QString, std::map<QString, TranslationFile>> forms;
    QSet<QString> languages;
    const QString pattern = program.name + QStringLiteral("_*_*.ts");
    for (const QString& name : m_translations.entryList({pattern}, QDir::Files, QDir::Name)) {
        // For program "kv" and "kv_main_de.ts", the stem is "kv_main_de" and the last underscore
        // is at 7. The form is mid(3, 4) = "main" and the language is "de". Since the split is at
        // the last underscore, a form may hold underscores: "kv_main_dlg_de.ts" gives "main_dlg".
        const QString stem = name.chopped(3);
        const qsizetype split = stem.lastIndexOf(u'_');
        const QString form = stem.mid(program.name.size() + 1, split - program.name.size() - 1);
        const QString language = stem.mid(split + 1);
        QString error;
        // An unreadable file is reported and left out, so its language is also reported missing
        // for that form if another form has it.
        std::optional<TranslationFile> file = TranslationFile::read(m_translations.filePath(name), &error);
        if (!file) {
            problems.append(m_translations.filePath(name) + QStringLiteral(": ") + error);
            continue;
        }
        forms[form].emplace(language, std::move(*file));
        languages.insert(language);
    }
    if (forms.empty()) {
        problems.append(m_translations.filePath(pattern) + QStringLiteral(": no translations of ") + program.name);
        return problems;
    }
    // The union of languages over all forms is what every form must have. For example, if main has
    // de and en but dlg has only de, kv_dlg_en.ts is reported missing.
    QStringList sortedLanguages(languages.begin(), languages.end());
    sortedLanguages.sort();
    auto fileName = [&](const QString& form, const QString& language) {
        return m_translations.filePath(program.name + u'_' + form + u'_' + language + QStringLiteral(".ts"));
    };
    for (const auto& [form, byLanguage] : forms) {
        for (const QString& language : sortedLanguages) {
            if (byLanguage.find(language) == byLanguage.end())
                problems.append(fileName(form, language) + QStringLiteral(": missing"));
        }
    }

    QSet<QString> checked;
    // Each identifier is checked once, at its first use in the order collected, so further uses
    // add no repeated reports.
    for (const Use& use : uses) {
        if (checked.contains(use.id))
            continue;
        checked.insert(use.id);
        bool held = false;
        // An identifier may live in several forms. Each form holding it in at least one language
        // must have it finished in all of its languages, and an identifier held by no form is
        // reported after the loop.
        for (const auto& [form, byLanguage] : forms) {
            bool formHolds = false;
            for (const auto& [language, file] : byLanguage)
                formHolds = formHolds || file.contains(use.id);
            if (!formHolds)
                continue;
            held = true;
            for (const auto& [language, file] : byLanguage) {
                const std::optional<TranslationFile::State> state = file.state(use.id);
                // No state means that file lacks the identifier.
                if (!state)
                    problems.append(use.where + QStringLiteral(": ") + use.id + QStringLiteral(" is missing from ") +
                                    fileName(form, language));
                else if (*state != TranslationFile::State::Finished)
                    problems.append(use.where + QStringLiteral(": ") + use.id + QStringLiteral(" is ") +
                                    describe(*state) + QStringLiteral(" in ") + fileName(form, language));
            }
        }
        if (!held)
            problems.append(use.where + QStringLiteral(": ") + use.id + QStringLiteral(" is in no translation of ") +
                            program.name + QStringLiteral(" (") + m_translations.filePath(pattern) + u')');
    }
    return problems;
}

} // namespace kv::tools
