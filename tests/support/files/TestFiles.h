#pragma once

#include <QByteArray>
#include <QString>

namespace kv::test {

// A file's whole content, or "<missing>" when it cannot be read, so that a missing file
// never passes for an empty one.
QByteArray readFile(const QString& path);

// Writes a file whole, replacing what was there and making the folders it lies in; false
// when any of it fails.
bool writeFile(const QString& path, const QByteArray& data);

// Everything that says who may do what to a file or folder (a link is followed): its owner
// and group, its mode and both its access lists, byte for byte as the file system keeps
// them; "<missing>" when there is none.
QByteArray accessOf(const QString& path);

} // namespace kv::test
