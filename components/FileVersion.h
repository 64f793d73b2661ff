#pragma once

#include <QString>

namespace kv {

// The fixed file version of an executable: the four numbers stamped into our own ELF programs
// (a ".note.kv.version" note) or held in a Windows program's version resource.
// True when the numbers were read; on false the out values are left as they were.
// Never throws and never shows anything: a file without a version simply has none.
bool GetFileVersion(const QString& fileName, quint16& major, quint16& minor, quint16& release, quint16& build);

// The same version as "major.minor.release.build" in decimal; empty when GetFileVersion gives false.
QString GetFileVersionString(const QString& fileName);

} // namespace kv
