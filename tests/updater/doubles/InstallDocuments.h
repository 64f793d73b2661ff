/*
 * Builds document text by nesting strings: action results go into module, modules into group, and
 * groups into document. Each function fills its QString::arg placeholders, so a test writes a
 * whole application tree inline. The finished text comes back as a list holding one line.
 */
#pragma once

#include <QString>
#include <QStringList>

// Update-information documents as the install engine gets them after the selection, built
// from parts in the tests that include this.
namespace kv::updater::test {

using namespace Qt::StringLiterals;

inline QString action(const QString& version, const QString& mode, int fid, qint64 size = 100) {
    // The first arg call fills %1 and %2 with version and mode, then fid fills %3 and size fills
    // %4; e.g. ("2", "add", 5) gives fid 5 and filesize 100.
    return uR"(<moduleaction version="%1"><updatemode>%2</updatemode><fid>%3</fid><filesize>%4</filesize></moduleaction>)"_s
        .arg(version, mode)
        .arg(fid)
        .arg(size);
}

inline QString module(const QString& dest, const QString& file, const QString& actions) {
    // Only the folder and the file name are escaped; actions is inserted raw because it is already
    // markup.
    return u"<module><dest_folder>%1</dest_folder><filename>%2</filename>%3</module>"_s.arg(
        dest.toHtmlEscaped(), file.toHtmlEscaped(), actions);
}

inline QString group(const QString& clsid, const QString& required, const QString& modules,
                     const QString& nested = {}) {
    // clsid fills every %1, so clsid "A" gives the title "TA", the description "DA" and the clsid
    // "A".
    return u"<group gid=\"1\"><title>T%1</title><description>D%1</description><required>%2</required>"
           "<clsid>%1</clsid><modules>%3</modules><groups>%4</groups></group>"_s.arg(clsid, required, modules, nested);
}

inline QStringList document(const QString& clsid, const QString& title, const QStringList& versions,
                            const QString& groups, bool update = true) {
    QString text = u"<application aid=\"7\"><title>%1</title><clsid>%2</clsid><versions>"_s.arg(title, clsid);
    for (const QString& v : versions)
        text += u"<version><clsid>%1</clsid></version>"_s.arg(v);
    text += u"</versions><groups>%1</groups>"_s.arg(groups);
    // The update element comes last, right before the closing tag, and only when update is true.
    if (update)
        text += u"<update>1</update>"_s;
    return {text + u"</application>"_s};
}

} // namespace kv::updater::test
