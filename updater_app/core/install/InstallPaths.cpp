/*
 * Turns a server-given dest_folder and file name into a target path. expand matches one leading
 * macro and refuses a second macro, text glued to the macro, ".." and unsafe characters, then
 * rebuilds the folder from the macro's base. targetPath adds a checked file name and walks the
 * existing folders below the base to refuse symbolic links.
 */
#include "updater_app/core/install/InstallPaths.h"

#include "updater_app/core/install/NameText.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <utility>

namespace kv::updater {

namespace {

// StripTrailingBackslash, for both separators.
QString withoutTrailingSeparator(QString path) {
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

Error refused(const QString& text, const QString& why) {
    return Error::badFormat(QStringLiteral("The target folder \"%1\" is refused: %2").arg(text, why));
}

struct Expanded {
    QString base;   // the macro's folder, without a trailing separator
    QString folder; // the whole folder, with one trailing "/"
};

Result<Expanded> expand(const QString& destFolder, const MacroFolders& folders) {
    if (destFolder.isEmpty())
        return refused(destFolder, QStringLiteral("it is empty"));
    if (nametext::hasUnsafeCharacter(destFolder))
        return refused(nametext::visible(destFolder),
                       QStringLiteral("it holds a control or bidirectional character, or bytes that were no UTF-8"));

    // The macros are tried in this order and the first match wins; none is a prefix of another, so
    // the order does not change which one matches.
    const std::array<std::pair<QString, const QString*>, 4> macros = {{
        {QStringLiteral("%program%"), &folders.program},
        {QStringLiteral("%font%"), &folders.font},
        {QStringLiteral("%windows%"), &folders.windows},
        {QStringLiteral("%system%"), &folders.system},
    }};

    QString base;
    QString rest;
    bool found = false;
    for (const auto& [macro, folder] : macros) {
        if (destFolder.startsWith(macro, Qt::CaseInsensitive)) {
            // The base drops one trailing separator so that the rebuilt path puts a single "/"
            // between it and the first subfolder.
            base = withoutTrailingSeparator(*folder);
            rest = destFolder.mid(macro.size());
            found = true;
            break;
        }
    }
    if (!found)
        return refused(destFolder, QStringLiteral("it does not start with a folder macro"));
    // Without this check an empty base would root the rest at "/": "%system%/x" would become "/x".
    if (base.isEmpty())
        return refused(destFolder, QStringLiteral("its folder is not known"));
    // The rest is searched anywhere, not only at its start, so "%program%\x\%windows%" is refused
    // as well.
    for (const auto& [macro, folder] : macros) {
        if (rest.contains(macro, Qt::CaseInsensitive))
            return refused(destFolder, QStringLiteral("it names a second folder"));
    }

    rest.replace(u'\\', u'/');
    // "%program%x" leaves the rest "x" and is refused, while "%program%" alone or "%program%\x"
    // passes.
    if (!rest.isEmpty() && !rest.startsWith(u'/'))
        return refused(destFolder, QStringLiteral("the name is glued to its folder"));

    QStringList parts;
    // Empty steps are skipped, so "//" collapses, and "." steps are dropped. Any ".." ends the
    // check, even one that would stay inside, as in "%program%/a/../b".
    for (const QString& part : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".."))
            return refused(destFolder, QStringLiteral("it leaves its folder"));
        if (part != QStringLiteral("."))
            parts.append(part);
    }
    QString result = base;
    for (const QString& part : std::as_const(parts))
        result += u'/' + part;
    // Example: "%PROGRAM%\sub\.\x" with program "/opt/app/" gives base "/opt/app" and folder
    // "/opt/app/sub/x/".
    return Expanded{base, result + u'/'};
}

} // namespace

Result<QString> InstallPaths::ExpandPathMacros(const QString& destFolder, const MacroFolders& folders) {
    Result<Expanded> expanded = expand(destFolder, folders);
    if (!expanded)
        return expanded.error();
    return expanded->folder;
}

Result<void> InstallPaths::checkFileName(const QString& fileName) {
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral("..") ||
        fileName.contains(u'/') || fileName.contains(u'\\') || fileName.contains(u':') ||
        nametext::hasUnsafeCharacter(fileName)) {
        return Error::badFormat(QStringLiteral("The file name \"%1\" is refused: it is no plain file name")
                                    .arg(nametext::visible(fileName)));
    }
    return {};
}

Result<QString> InstallPaths::targetPath(const QString& destFolder, const QString& fileName,
                                         const MacroFolders& folders) {
    Result<Expanded> expanded = expand(destFolder, folders);
    if (!expanded)
        return expanded.error();
    if (Result<void> name = checkFileName(fileName); !name)
        return name.error();
    const QString target = expanded->folder + fileName;

    // The macro's own folder is the machine's choice; below it everything must be real
    // folders (or not there yet), and the target no link.
    QString walked = expanded->base;
    // Steps are checked from the base down, the last being the file itself; the first step that
    // does not exist ends the loop, since nothing below it exists to be a link.
    for (const QString& part : target.mid(walked.size()).split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        const QFileInfo info(walked);
        if (info.isSymLink())
            return Error::accessDenied(
                QStringLiteral("The target \"%1\" is refused: %2 is a symbolic link").arg(target, walked));
        if (!info.exists())
            break;
    }
    return target;
}

} // namespace kv::updater
