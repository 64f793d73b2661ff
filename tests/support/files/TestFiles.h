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

} // namespace kv::test
