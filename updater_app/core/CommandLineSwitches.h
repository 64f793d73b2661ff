#pragma once

#include <QStringList>
#include <QStringView>

#include <optional>

namespace kv::updater {

// The updater's command-line switches. Each parameter is compared whole after lower-casing,
// so "/TRAY" counts and "/trayx" or "tray" do not; any other parameter is ignored.
class CommandLineSwitches final {
public:
    static const QString tray;
    static const QString debugAllUpdates;
    static const QString uninstallable;

    // Parameters only, without the program's own path.
    static bool has(const QStringList& parameters, const QString& name);

    // What the wizard's preparation reads from its parameters, walked in order: the first
    // /uninstallable stops the walk, so a /debug-allupdates after it is never seen.
    struct Preparation {
        bool debugAllUpdates = false;
        bool uninstallable = false;
    };
    static Preparation preparation(const QStringList& parameters);
};

} // namespace kv::updater
