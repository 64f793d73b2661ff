/*
 * Reads one group's gid attribute and child texts. The text of <required> alone decides whether
 * the group is optional or marked for the install engine, and the title decides whether it is a
 * workaround. modules and subgroups wrap the first container of that name; a missing container
 * gives an empty list.
 */
#include "updater_app/core/updateinfo/UpdateGroup.h"

#include "updater_app/core/updateinfo/UpdateInfoText.h"

namespace kv::updater {

namespace {
const QString requiredName = QStringLiteral("required");
const QString workaroundMarker = QStringLiteral("*** workaround ***");
} // namespace

QString UpdateGroup::gid() const {
    return m_element.attribute(QStringLiteral("gid"));
}

QString UpdateGroup::title() const {
    return updateinfo::childText(m_element, QStringLiteral("title"));
}

QString UpdateGroup::description() const {
    return updateinfo::childText(m_element, QStringLiteral("description"));
}

QString UpdateGroup::clsid() const {
    return updateinfo::childText(m_element, QStringLiteral("clsid"));
}

QString UpdateGroup::required() const {
    return updateinfo::childText(m_element, requiredName);
}

bool UpdateGroup::isOptional() const {
    // The comparison is exact, so " 0" or "00" is not optional and the group comes along without a
    // choice.
    return required() == u"0";
}

bool UpdateGroup::isMarkedRequired() const {
    return required() == u"1";
}

bool UpdateGroup::isWorkaround() const {
    // The title is lowercased first, so "*** WorkAround ***" matches the lowercase marker.
    return title().toLower().contains(workaroundMarker);
}

ModuleList UpdateGroup::modules() const {
    return ModuleList(m_element.firstChildElement(QStringLiteral("modules")));
}

GroupList UpdateGroup::subgroups() const {
    return GroupList(m_element.firstChildElement(QStringLiteral("groups")));
}

} // namespace kv::updater
