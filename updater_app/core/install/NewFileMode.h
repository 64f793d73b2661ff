#pragma once

#include <QFileDevice>
#include <QString>

namespace kv::updater {

// The mode of a module file that replaces no file: a program, that is an ELF file or a
// script that starts with "#!", is executable by everyone (0755); anything else is 0644.
// A file that replaces another keeps that one's mode instead.
QFileDevice::Permissions newFileMode(const QString& path);

// The permission bits of a Unix mode as Qt names them; setuid, setgid and sticky go.
QFileDevice::Permissions permissionsOfMode(unsigned mode);

} // namespace kv::updater
