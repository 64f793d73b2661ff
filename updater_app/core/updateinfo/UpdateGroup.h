#pragma once

#include "updater_app/core/updateinfo/ElementList.h"
#include "updater_app/core/updateinfo/UpdateModule.h"

#include <QDomElement>
#include <QString>

namespace kv::updater {

// One <group> of modules, with its nested groups. A handle into a loaded document, valid
// while the document holds it.
class UpdateGroup final {
public:
    static QString tagName() { return QStringLiteral("group"); }

    UpdateGroup() = default;
    explicit UpdateGroup(QDomElement element)
        : m_element(std::move(element)) {}

    bool isNull() const { return m_element.isNull(); }
    QDomElement element() const { return m_element; }

    // The gid attribute as written; the selection finds the group again by this text.
    QString gid() const;
    QString title() const;
    QString description() const;
    // The name of the group's registry subkey under its application's key.
    QString clsid() const;
    // The text of <required>, empty when the element is missing.
    QString required() const;

    // Offered for selection: <required> reads exactly "0". Any other text, a missing
    // element included, means the group comes along without a choice.
    bool isOptional() const;
    // Installed by the install engine: <required> reads exactly "1".
    bool isMarkedRequired() const;
    // A group whose title holds "*** workaround ***" (any case) is never shown for selection,
    // nor is anything below it; it is installed like any other group.
    bool isWorkaround() const;

    ModuleList modules() const;
    // The nested <groups>, which have the same structure at any depth.
    ElementList<UpdateGroup> subgroups() const;

private:
    QDomElement m_element;
};

using GroupList = ElementList<UpdateGroup>;

} // namespace kv::updater
