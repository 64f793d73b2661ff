/*
 * Reads a module element's destination folder and file name texts. It also picks, from the
 * module's actions, the first one that applies to a given version id.
 */
#include "updater_app/core/updateinfo/UpdateModule.h"

#include "updater_app/core/updateinfo/UpdateInfoText.h"

namespace kv::updater {

QString UpdateModule::destFolder() const {
    return updateinfo::childText(m_element, QStringLiteral("dest_folder"));
}

QString UpdateModule::fileName() const {
    return updateinfo::childText(m_element, QStringLiteral("filename"));
}

ActionList UpdateModule::actions() const {
    return ActionList(m_element);
}

std::optional<ModuleAction> UpdateModule::actionFor(const QString& versionId) const {
    // When several actions apply to the same id, document order decides which one is returned.
    for (const ModuleAction action : actions()) {
        if (action.appliesTo(versionId))
            return action;
    }
    return std::nullopt;
}

} // namespace kv::updater
