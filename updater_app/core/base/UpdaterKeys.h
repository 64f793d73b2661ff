#pragma once

#include <QString>

// Where the updater keeps its state in the registry. The machine-wide key is shared with the
// installers of the applications it maintains; the per-user key holds only the language.
namespace kv::updater::keys {

// Under the machine-wide hive: the updater's own values and one subkey per application.
inline const QString machineKey = QStringLiteral("\\SOFTWARE\\Tervane\\kvupdate\\");
inline const QString lastupdate = QStringLiteral("lastupdate");
inline const QString clientid = QStringLiteral("clientid");
inline const QString httpcfgfile = QStringLiteral("httpcfgfile");

// The values of an application's subkey.
inline const QString apppath = QStringLiteral("apppath");
inline const QString title = QStringLiteral("title");
inline const QString description = QStringLiteral("description");
inline const QString version = QStringLiteral("version");

// Under the user's hive.
inline const QString languageKey = QStringLiteral("\\Software\\Solwen\\kvLanguage");
inline const QString Language = QStringLiteral("Language");
inline const QString shellFoldersKey =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
inline const QString Fonts = QStringLiteral("Fonts");

// The local copy of the configuration document, in the executable's folder.
inline const QString localConfigName = QStringLiteral("kvupdate.xml");

} // namespace kv::updater::keys
