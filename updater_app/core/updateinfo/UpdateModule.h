#pragma once

#include "updater_app/core/updateinfo/ElementList.h"
#include "updater_app/core/updateinfo/ModuleAction.h"

#include <QDomElement>
#include <QString>

#include <optional>

namespace kv::updater {

// One <module> of a group: a target file and, per version, what to do with it.
// A handle into a loaded document, valid while the document holds it.
class UpdateModule final {
public:
    static QString tagName() { return QStringLiteral("module"); }

    UpdateModule() = default;
    explicit UpdateModule(QDomElement element)
        : m_element(std::move(element)) {}

    bool isNull() const { return m_element.isNull(); }
    QDomElement element() const { return m_element; }

    // <dest_folder>, still with its path macros; empty when missing.
    QString destFolder() const;
    // <filename>, appended to the expanded folder; empty when missing.
    QString fileName() const;

    ActionList actions() const;
    // The action a version step applies: the first whose version attribute equals the id.
    // None when no action belongs to that version; the module is then left alone.
    std::optional<ModuleAction> actionFor(const QString& versionId) const;

private:
    QDomElement m_element;
};

using ModuleList = ElementList<UpdateModule>;

} // namespace kv::updater
