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
    // The wizard that a tray program without administrator rights starts as a process of its
    // own: it is prepared as opened from the tray.
    static const QString fromTray;

    // Parameters only, without the program's own path.
    static bool has(const QStringList& parameters, const QString& name);

    // What the wizard's preparation reads from its parameters, walked in order: the first
    // /uninstallable stops the walk, so a /debug-allupdates after it is never seen.
    struct Preparation {
        bool debugAllUpdates = false;
        bool uninstallable = false;
    };
    static Preparation preparation(const QStringList& parameters);

    // The parameters of the wizard that the tray program with these parameters starts as a
    // process of its own: the tray's, which apply to every wizard it opens, without the
    // tray switch and marked as opened from the tray.
    static QStringList wizardFromTray(const QStringList& trayParameters);
};

} // namespace kv::updater
