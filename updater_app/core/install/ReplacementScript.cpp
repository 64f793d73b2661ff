/*
 * Builds and writes the shell script that, at the next start, puts each new file over the locked
 * file it replaces. checkPath vets every path before it enters the script, quote wraps each path
 * in single quotes, linesFor gives the lines for one replacement, and write adds the shebang and
 * tail and saves the whole script for its owner only.
 */
#include "updater_app/core/install/ReplacementScript.h"

#include <QFile>
#include <QSaveFile>

namespace kv::updater {

Result<void> ReplacementScript::checkPath(const QString& path) {
    for (const QChar c : path) {
        // Refused are double quote, dollar, backquote, C0 controls and DEL; an empty or relative
        // path is refused after that.
        if (c == u'"' || c == u'$' || c == u'`' || c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return Error::badFormat(
                QStringLiteral("The path \"%1\" cannot be replaced at the next start: it holds a character the "
                               "replacement script refuses")
                    .arg(path));
        }
    }
    if (path.isEmpty() || !path.startsWith(u'/'))
        return Error::badFormat(QStringLiteral("The path \"%1\" is no full path").arg(path));
    return {};
}

QString ReplacementScript::quote(const QString& path) {
    QString quoted = path;
    // Each single quote inside closes the quoting, adds an escaped quote and reopens it: it's
    // becomes 'it'\''s'.
    quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QStringList ReplacementScript::linesFor(const QString& target, const QString& replacement) {
    const QString t = quote(target);
    const QString r = quote(replacement);
    // Attribute clearing may fail silently; the target is removed before the copy, and the
    // replacement is cleared and deleted after it.
    return {
        QStringLiteral("chattr -i -a -- %1 2>/dev/null").arg(t),
        QStringLiteral("rm -f -- %1").arg(t),
        QStringLiteral("cp -f --preserve=mode -- %1 %2").arg(r, t),
        QStringLiteral("chattr -i -a -- %1 2>/dev/null").arg(r),
        QStringLiteral("rm -f -- %1").arg(r),
    };
}

QStringList ReplacementScript::tail(const QString& scriptPath, const QString& closingText) {
    // The script clears its own attributes too, and clears the screen only when its output is a
    // terminal.
    return {
        QStringLiteral("chattr -i -a -- %1 2>/dev/null").arg(quote(scriptPath)),
        QStringLiteral("set +x"),
        QStringLiteral("if [ -t 1 ]; then clear; fi"),
        QStringLiteral("printf '%s\\n' %1").arg(quote(closingText)),
        QStringLiteral("exit 0"),
    };
}

Result<void> ReplacementScript::write(const QString& scriptPath, const QStringList& lines, const QString& closingText) {
    if (Result<void> checked = checkPath(scriptPath); !checked)
        return checked;
    QString text = QStringLiteral("#!/bin/sh\n");
    for (const QString& line : lines)
        text += line + u'\n';
    for (const QString& line : tail(scriptPath, closingText))
        text += line + u'\n';

    // QSaveFile leaves no half-written script: the file appears only on commit.
    QSaveFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly))
        return Error::io(QStringLiteral("%1 cannot be created: %2").arg(scriptPath, file.errorString()));
    file.write(text.toUtf8());
    if (!file.commit())
        return Error::io(QStringLiteral("%1 cannot be written: %2").arg(scriptPath, file.errorString()));
    // Owner read, write and execute only, that is 0700.
    if (!QFile::setPermissions(scriptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return Error::io(QStringLiteral("%1: its permissions cannot be set").arg(scriptPath));
    return {};
}

} // namespace kv::updater
