/*
 * Reads one module action's version attribute and its numeric children. Each number is parsed by
 * updateinfo::childInteger within the bounds given here, and a failure is passed on as the
 * Result's error.
 */
#include "updater_app/core/updateinfo/ModuleAction.h"

#include "updater_app/core/updateinfo/UpdateInfoText.h"

#include <limits>

namespace kv::updater {

namespace {
const QString versionAttribute = QStringLiteral("version");
const QString updatemodeName = QStringLiteral("updatemode");
const QString fidName = QStringLiteral("fid");
const QString filesizeName = QStringLiteral("filesize");

constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
} // namespace

QString ModuleAction::version() const {
    return m_element.hasAttribute(versionAttribute) ? m_element.attribute(versionAttribute) : QString();
}

bool ModuleAction::appliesTo(const QString& versionId) const {
    // Without the hasAttribute check, a missing attribute reads as a null string, which compares
    // equal to an empty versionId, so an action with no version would apply to "".
    return m_element.hasAttribute(versionAttribute) && m_element.attribute(versionAttribute) == versionId;
}

kv::Result<UpdateMode> ModuleAction::updateMode() const {
    const auto number = updateinfo::childInteger(m_element, updatemodeName, int32Min, int32Max);
    if (!number)
        return number.error();
    // The installer has always looked at the low byte only: 261 acts as 5, 256 as 0.
    return static_cast<UpdateMode>(static_cast<quint8>(*number & 0xff));
}

kv::Result<qint32> ModuleAction::fid() const {
    const auto number = updateinfo::childInteger(m_element, fidName, int32Min, int32Max);
    if (!number)
        return number.error();
    // The narrowing keeps the value because the number was read within the qint32 bounds.
    return static_cast<qint32>(*number);
}

bool ModuleAction::hasFileSize() const {
    // Only the element's presence counts; a <filesize> whose text does not parse still answers
    // true, and fileSize then reports the error.
    return !m_element.firstChildElement(filesizeName).isNull();
}

kv::Result<qint64> ModuleAction::fileSize() const {
    // The lower bound of 0 refuses negative sizes.
    return updateinfo::childInteger(m_element, filesizeName, 0, std::numeric_limits<qint64>::max());
}

} // namespace kv::updater
