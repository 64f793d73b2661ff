#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

// The parts of the freedesktop Desktop Entry format that autostart entries need.
namespace kv::platform {

// A value of type string or localestring as a key file line holds it: backslash, tab,
// CR and LF escaped, a leading blank as \s.
QString escapeDesktopValue(const QString& value);

// The Exec value for a program and its arguments (before the value escaping above):
// every argument that holds a reserved character is quoted, with ", `, $ and \ escaped
// inside the quotes, and every % is doubled so the launcher expands no field code.
QString desktopExecLine(const QStringList& argv);

// The keys of the [Desktop Entry] group, values unescaped. Lines outside that group,
// comments and lines without "=" are skipped.
QHash<QString, QString> readDesktopEntryGroup(QByteArrayView data);

} // namespace kv::platform
