#pragma once

#include "platform/Result.h"
#include "updater_app/core/updateinfo/ElementList.h"
#include "updater_app/core/updateinfo/UpdateMode.h"

#include <QDomElement>
#include <QString>

namespace kv::updater {

// One <moduleaction> of a module: what to do with the module's file when a given version is
// installed. A handle into a loaded document, valid while the document holds it.
class ModuleAction final {
public:
    static QString tagName() { return QStringLiteral("moduleaction"); }

    ModuleAction() = default;
    explicit ModuleAction(QDomElement element)
        : m_element(std::move(element)) {}

    bool isNull() const { return m_element.isNull(); }
    QDomElement element() const { return m_element; }

    // The version id this action belongs to; null when the attribute is missing.
    QString version() const;
    // Whether the action applies when installing that version id: the attribute is there and
    // equal to it, letter for letter.
    bool appliesTo(const QString& versionId) const;

    // <updatemode> as a signed 32-bit number, of which only the low eight bits count.
    kv::Result<UpdateMode> updateMode() const;
    // <fid>, the id the web service turns into a file name.
    kv::Result<qint32> fid() const;
    // <filesize>: the bytes this action downloads. A size is 64-bit and never negative.
    bool hasFileSize() const;
    kv::Result<qint64> fileSize() const;

private:
    QDomElement m_element;
};

using ActionList = ElementList<ModuleAction>;

} // namespace kv::updater
