/*
 * Wraps the one path of the local configuration copy, built once from appDir and the fixed name.
 * exists, load and remove all act on that path, and load checks the text against the same limits
 * as a fetched document.
 */
#include "updater_app/core/config/LocalConfigCopy.h"

#include "updater_app/core/base/UpdaterKeys.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/ConfigDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::updater {

LocalConfigCopy::LocalConfigCopy(const QString& appDir, const DocumentLimits& limits)
    : m_path(QDir(appDir).filePath(keys::localConfigName))
    , m_limits(limits) {
}

bool LocalConfigCopy::exists() const {
    return QFileInfo(m_path).isFile();
}

Result<QDomDocument> LocalConfigCopy::load() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("cannot read %1: %2").arg(m_path, file.errorString()));
    // One byte over the bound is enough to refuse it.
    return ConfigDocument::load(file.read(qint64(m_limits.maxBytes) + 1), m_limits);
}

void LocalConfigCopy::remove() const {
    // Checking for the file first means an absent copy is not reported. Only a copy that is
    // present but cannot be deleted is warned about.
    if (QFile::exists(m_path) && !QFile::remove(m_path))
        qCWarning(lcUpdater) << "cannot delete the damaged configuration copy" << m_path;
}

} // namespace kv::updater
