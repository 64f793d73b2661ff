/*
 * Records a regular file's size once at opening; each read is checked against that size, not the
 * file's current one.
 */
#include "components/BinaryFile.h"

#include <QFileInfo>

namespace kv {

BinaryFile::BinaryFile(const QString& fileName)
    : m_file(fileName) {
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    if (m_file.open(QIODevice::ReadOnly))
        m_size = static_cast<quint64>(m_file.size());
}

std::optional<QByteArray> BinaryFile::read(quint64 offset, quint64 length) {
    // Checking offset first keeps m_size - offset from wrapping, and unlike offset + length it
    // cannot overflow.
    if (!m_file.isOpen() || length > MaxRead || offset > m_size || length > m_size - offset)
        return std::nullopt;
    if (!m_file.seek(static_cast<qint64>(offset)))
        return std::nullopt;
    QByteArray bytes = m_file.read(static_cast<qint64>(length));
    if (static_cast<quint64>(bytes.size()) != length)
        return std::nullopt;
    return bytes;
}

} // namespace kv
