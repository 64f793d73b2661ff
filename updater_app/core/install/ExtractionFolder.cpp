/*
 * Creates a fresh owner-only folder to unpack into, and removes it with everything it holds when
 * the owning object is destroyed.
 */
#include "updater_app/core/install/ExtractionFolder.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace kv::updater {

ExtractionFolder::ExtractionFolder(QString path)
    : m_path(std::move(path)) {
}

Result<std::unique_ptr<ExtractionFolder>> ExtractionFolder::create(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // isSymLink also catches a dangling link, for which exists() follows the link and answers
    // false.
    if (QFileInfo(absolute).exists() || QFileInfo(absolute).isSymLink())
        return Error::failed(QStringLiteral("%1 exists already").arg(absolute));
    if (!QDir().mkdir(absolute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return Error::io(QStringLiteral("%1 cannot be created").arg(absolute));
    return std::unique_ptr<ExtractionFolder>(new ExtractionFolder(absolute));
}

ExtractionFolder::~ExtractionFolder() {
    QDir(m_path).removeRecursively();
}

} // namespace kv::updater
