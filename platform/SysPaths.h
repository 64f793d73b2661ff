#pragma once

#include <QString>

// Where the Linux backends find the machine and the user. Every system path goes
// through sysRoot() so integration tests run on a private tree (KV_SYSROOT); user
// paths follow HOME and the XDG variables.
namespace kv::platform {

// KV_SYSROOT without a trailing slash; empty for the real root.
QString sysRoot();
// An absolute system path ("/var/lib/x") below the system root.
QString sysPath(const QString& absolutePath);

QString homeDir();
QString xdgConfigHome(); // $XDG_CONFIG_HOME or ~/.config
QString xdgDataHome();   // $XDG_DATA_HOME or ~/.local/share
// $XDG_RUNTIME_DIR, or a private folder in the temporary folder when the session has none.
QString xdgRuntimeDir();
QString tempDir(); // $TMPDIR or /tmp

} // namespace kv::platform
