/*
 * Matches the updater's switches against a parameter list by lower-casing each parameter before an
 * exact compare. The switch constants must therefore stay lower-case, or no parameter could ever
 * equal them.
 */
#include "updater_app/core/base/CommandLineSwitches.h"

namespace kv::updater {

const QString CommandLineSwitches::tray = QStringLiteral("/tray");
const QString CommandLineSwitches::debugAllUpdates = QStringLiteral("/debug-allupdates");
const QString CommandLineSwitches::uninstallable = QStringLiteral("/uninstallable");
const QString CommandLineSwitches::fromTray = QStringLiteral("/fromtray");

bool CommandLineSwitches::has(const QStringList& parameters, const QString& name) {
    for (const QString& parameter : parameters) {
        if (parameter.toLower() == name)
            return true;
    }
    return false;
}

CommandLineSwitches::Preparation CommandLineSwitches::preparation(const QStringList& parameters) {
    Preparation result;
    for (const QString& parameter : parameters) {
        const QString lower = parameter.toLower();
        if (lower == debugAllUpdates)
            result.debugAllUpdates = true;
        // With {"/debug-allupdates","/uninstallable"} both flags are set; in the reverse order
        // only uninstallable is.
        if (lower == uninstallable) {
            result.uninstallable = true;
            break;
        }
    }
    return result;
}

QStringList CommandLineSwitches::wizardFromTray(const QStringList& trayParameters) {
    // The /fromtray marker goes first, every /tray in any case is dropped, and the rest keep their
    // order: {"/TRAY","/x"} gives {"/fromtray","/x"}.
    QStringList parameters{fromTray};
    for (const QString& parameter : trayParameters) {
        if (parameter.toLower() != tray)
            parameters.append(parameter);
    }
    return parameters;
}

} // namespace kv::updater
